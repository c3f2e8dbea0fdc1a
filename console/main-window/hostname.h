// Whether a text taken from the object list is a host name that may be
// handed to the shell as "\\name": labels of letters, digits, "-" and "_"
// joined by dots, 1 to 255 characters, no label empty or longer than 63.
#pragma once

#include <QString>

namespace hostname {

bool isHostName(const QString& text);

}  // namespace hostname
