// The object procedures of the HTML and the text writer, written once: each
// reads its object's data in the report's order and lays it out through a
// Block of the writer's kind (block.h). CVR_HTML and CVR_Text override the
// walk's procedures with these (writers.cpp).
#pragma once

#include "platform/com/object.h"

namespace reporter {
class CVR_HTML;
class WalkingWriter;
}  // namespace reporter

namespace reporter::contents {

// The writer an object procedure writes for: its walk and file, and for the
// HTML writer its row builders.
struct Writer {
  WalkingWriter& walk;
  const CVR_HTML* html = nullptr;
};

bool OutputObject_User_WinNT(const Writer& w, const platform::com::Object& user);
bool OutputObject_Group_WinNT(const Writer& w, const platform::com::Object& group);
bool OutputObject_User_ActDir(const Writer& w, const platform::com::Object& user);
bool OutputObject_Group_ActDir(const Writer& w, const platform::com::Object& group);
bool OutputObject_Contact(const Writer& w, const platform::com::Object& contact);
bool OutputObject_FileShare(const Writer& w, const platform::com::Object& share);
bool OutputObject_Printer(const Writer& w, const platform::com::Object& printer);
bool OutputObject_Computer_WinNT(const Writer& w, const platform::com::Object& computer);
bool OutputObject_Computer_ActDir(const Writer& w, const platform::com::Object& computer);

}  // namespace reporter::contents
