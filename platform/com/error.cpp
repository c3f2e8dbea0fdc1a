/*
 * Builds the error values that automation calls raise and supplies their standard texts. Both
 * factories fill the same three fields and differ only in the description: one takes it from
 * describe(), the other from its caller. Throwing the result is left to the caller.
 */
#include "platform/com/error.h"

namespace platform::com {

Error Error::of(HRESULT number, const QString& source) {
  return Error{number, source, describe(number)};
}

Error Error::with(HRESULT number, const QString& description, const QString& source) {
  // The fields run number, source, description, while the parameters put description before
  // source. Both are strings, so swapping them here would still compile.
  return Error{number, source, description};
}

QString describe(HRESULT number) {
  // The dispatcher puts this text before its own detail, as in "Type mismatch: Resize, argument
  // 2". Case labels must differ in value, so a second name for a listed number does not compile.
  switch (number) {
    case E_FAIL: return QStringLiteral("Unspecified error");
    case HRESULT_FROM_WIN32(ERROR_DISK_FULL): return QStringLiteral("There is not enough space on the disk.");
    case E_POINTER: return QStringLiteral("Object variable not set");
    case E_INVALIDARG: return QStringLiteral("The parameter is incorrect");
    case E_ACCESSDENIED: return QStringLiteral("Access is denied");
    case E_NOINTERFACE: return QStringLiteral("No such interface supported");
    case REGDB_E_CLASSNOTREG: return QStringLiteral("Class not registered");
    case CO_E_CLASSSTRING: return QStringLiteral("Invalid class string");
    case CO_E_SERVER_EXEC_FAILURE: return QStringLiteral("Server execution failed");
    case RPC_E_DISCONNECTED: return QStringLiteral("The object invoked has disconnected from its clients");
    case DISP_E_UNKNOWNNAME: return QStringLiteral("Unknown name");
    case DISP_E_MEMBERNOTFOUND: return QStringLiteral("Member not found");
    case DISP_E_BADPARAMCOUNT: return QStringLiteral("Invalid number of parameters");
    case DISP_E_TYPEMISMATCH: return QStringLiteral("Type mismatch");
    case DISP_E_OVERFLOW: return QStringLiteral("Overflow");
    case DISP_E_EXCEPTION: return QStringLiteral("Exception occurred");
    case SELFREG_E_CLASS: return QStringLiteral("Could not register the class");
    case SELFREG_E_TYPELIB: return QStringLiteral("Could not register the type library");
    default: return QString();
  }
}

}  // namespace platform::com
