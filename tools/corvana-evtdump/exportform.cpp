/*
 * Renders event records as labelled text and appends them to a string the caller owns, so many
 * records can gather in one buffer before it is written out. A classic record becomes a run of
 * label and value lines closed by an empty line, built from small helpers that format numbers,
 * UTF-16 text and times. A channel event arrives as finished XML and is only converted to UTF-8
 * and spaced.
 */
#include "tools/corvana-evtdump/exportform.h"

#include "platform/runtime/encodings.h"
#include "platform/security/sidtext.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace evtdump {

namespace {

const char* typeText(std::uint16_t type) {
  switch (type) {
    case 1: return "Error event";
    case 2: return "Warning event";
    case 4: return "Information event";
    case 8: return "Success Audit event";
    case 16: return "Failure Audit event";
    default: return "Unknown";
  }
}

// A line of a label and a value; the value formatted as printf formats it.
template <typename... Args>
void line(std::string& out, const char* label, const char* format, Args... args) {
  char value[128];
  out += label;
  // snprintf answers the length the whole text would have had, or a negative number on failure, so
  // it can't be used as a count unclamped: a 200-character result gives 127 here, a failure gives
  // 0.
  out.append(value, size_t(std::clamp(std::snprintf(value, sizeof value, format, args...), 0, int(sizeof value) - 1)));
  out += '\n';
}

// Takes text of any length, since it appends straight to out and bypasses the 128-byte buffer of
// the formatted overload.
void line(std::string& out, const char* label, std::u16string_view value) {
  out += label;
  platform::runtime::appendUtf8(out, value);
  out += '\n';
}

// "Jan 02, 1980 02:03:55 UTC".
void timeLine(std::string& out, const char* label, std::uint32_t t) {
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // Whole days since 1970 give the date and the remainder the time of day: 315626635 is day 3653,
  // Jan 02, 1980, with 7435 seconds left, hence 02:03:55.
  const std::chrono::year_month_day day{std::chrono::sys_days{std::chrono::days{t / 86400}}};
  const std::uint32_t inDay = t % 86400;
  line(out, label, "%s %02u, %04d %02u:%02u:%02u UTC", kMonths[unsigned(day.month()) - 1], unsigned(day.day()), int(day.year()),
       inDay / 3600, inDay / 60 % 60, inDay % 60);
}

}  // namespace

void appendClassicExport(std::string& out, const platform::eventlog::EventRecord& r) {
  line(out, "Event number\t\t\t: ", "%u", r.recordNumber);
  timeLine(out, "Creation time\t\t\t: ", r.timeGenerated);
  timeLine(out, "Written time\t\t\t: ", r.timeWritten);
  line(out, "Event type\t\t\t: ", "%s (%u)", typeText(r.eventType), unsigned(r.eventType));
  // A record without a SID gets no line here at all, not an empty one.
  if (!r.sid.empty()) {
    out += "User security identifier\t: ";
    out += platform::security::sidText(r.sid);
    out += '\n';
  }
  line(out, "Computer name\t\t\t: ", r.computer);
  line(out, "Source name\t\t\t: ", r.source);
  line(out, "Event category\t\t\t: ", "%u", unsigned(r.category));
  line(out, "Event identifier\t\t: ", "0x%08x (%u)", r.eventId, r.eventId);
  line(out, "Number of strings\t\t: ", "%d", int(r.strings.size()));
  for (size_t i = 0; i < r.strings.size(); ++i) {
    char label[40];   // room for any count
    // Strings are numbered from 1 in the export, while the index starts at 0.
    std::snprintf(label, sizeof label, "String: %zu\t\t\t: ", i + 1);
    line(out, label, r.strings[i]);
  }
  out += '\n';
}

void appendChannelExport(std::string& out, std::u16string_view indentedXml) {
  platform::runtime::appendUtf8(out, indentedXml);
  out += "\n\n";
}

}  // namespace evtdump
