// Values placed into the HTML page: escaped so that a name holding markup or
// "&" shows as text, and an ADsPath used as a link target encoded as a URL
// fragment (the anchor it names carries the path itself, escaped).
#pragma once

#include <QString>

namespace reporter::html {

// The text with &, <, >, " and ' as character references; characters the
// page's ANSI code page cannot hold are written as numeric references.
QString escape(const QString& text);
// The value of an href that jumps to the anchor named by name: "#" and the
// name percent-encoded as a URL fragment, escaped for the attribute.
QString fragmentLink(const QString& name);

}  // namespace reporter::html
