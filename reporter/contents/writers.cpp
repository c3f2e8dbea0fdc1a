// The HTML and the text writer's object procedures: each hands its object
// to the procedure of reporter/contents/ with a Block of its kind.
#include "reporter/contents/contents.h"

#include "reporter/cvr_text.h"
#include "reporter/html-writer/cvr_html.h"

namespace reporter {

// The braces build the contents Writer in place: *this becomes its walk, and the pointer to this
// HTML writer its html member. The share and printer procedures hand that pointer to their Block,
// which is how one procedure serves both reports.
bool CVR_HTML::OutputObject_User_WinNT(platform::com::Object& object) { return contents::OutputObject_User_WinNT({*this, this}, object); }
bool CVR_HTML::OutputObject_Group_WinNT(platform::com::Object& object) { return contents::OutputObject_Group_WinNT({*this, this}, object); }
bool CVR_HTML::OutputObject_Computer_WinNT(platform::com::Object& object) { return contents::OutputObject_Computer_WinNT({*this, this}, object); }
// The contents:: prefix is needed: inside the member, the bare name would find the member itself,
// which takes an object and no Writer.
bool CVR_HTML::OutputObject_User_ActDir(platform::com::Object& object) { return contents::OutputObject_User_ActDir({*this, this}, object); }
bool CVR_HTML::OutputObject_Group_ActDir(platform::com::Object& object) { return contents::OutputObject_Group_ActDir({*this, this}, object); }
bool CVR_HTML::OutputObject_Contact(platform::com::Object& object) { return contents::OutputObject_Contact({*this, this}, object); }
// The procedure takes the share as const and returns whether it succeeded; the result goes back to
// the walk unchanged.
bool CVR_HTML::OutputObject_FileShare(platform::com::Object& object) { return contents::OutputObject_FileShare({*this, this}, object); }
bool CVR_HTML::OutputObject_Printer(platform::com::Object& object) { return contents::OutputObject_Printer({*this, this}, object); }
bool CVR_HTML::OutputObject_Computer_ActDir(platform::com::Object& object) { return contents::OutputObject_Computer_ActDir({*this, this}, object); }

// The null pointer is the whole difference from the HTML members above: the Block then keeps the
// plain parts, such as the printer's empty line before its separator, and drops the HTML ones,
// such as a row's closing cells.
bool CVR_Text::OutputObject_User_WinNT(platform::com::Object& object) { return contents::OutputObject_User_WinNT({*this, nullptr}, object); }
bool CVR_Text::OutputObject_Group_WinNT(platform::com::Object& object) { return contents::OutputObject_Group_WinNT({*this, nullptr}, object); }
bool CVR_Text::OutputObject_Computer_WinNT(platform::com::Object& object) { return contents::OutputObject_Computer_WinNT({*this, nullptr}, object); }
bool CVR_Text::OutputObject_User_ActDir(platform::com::Object& object) { return contents::OutputObject_User_ActDir({*this, nullptr}, object); }
bool CVR_Text::OutputObject_Group_ActDir(platform::com::Object& object) { return contents::OutputObject_Group_ActDir({*this, nullptr}, object); }
bool CVR_Text::OutputObject_Contact(platform::com::Object& object) { return contents::OutputObject_Contact({*this, nullptr}, object); }
bool CVR_Text::OutputObject_FileShare(platform::com::Object& object) { return contents::OutputObject_FileShare({*this, nullptr}, object); }
bool CVR_Text::OutputObject_Printer(platform::com::Object& object) { return contents::OutputObject_Printer({*this, nullptr}, object); }
// A further object kind needs its member in both classes, this one with a null pointer and the
// HTML one with its own address. Swapping the two would put the wrong markup into a report without
// any compile error in CVR_HTML.
bool CVR_Text::OutputObject_Computer_ActDir(platform::com::Object& object) { return contents::OutputObject_Computer_ActDir({*this, nullptr}, object); }

}  // namespace reporter
