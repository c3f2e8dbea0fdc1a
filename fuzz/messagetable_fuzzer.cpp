// libFuzzer target: a message table, and every message of it formatted.
#include "platform/eventlog/messagefile.h"

// Parses the input as a message table and, if that succeeds, formats ids 0 to 63 from it with
// three fixed arguments. Each text made is then used as a format string itself, so insertion marks
// that came out of the first pass are worked on by the second.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace el = platform::eventlog;
  auto table = std::make_shared<el::MessageTable>();
  if (!table->parse(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)))) return 0;
  const QStringList args = {QStringLiteral("a"), QStringLiteral("12"), QStringLiteral("0x7f")};
  for (quint32 id = 0; id < 64; ++id) {
    QString out;
    if (el::FormatMessage(el::FORMAT_MESSAGE_ALLOCATE_BUFFER | el::FORMAT_MESSAGE_FROM_HMODULE | el::FORMAT_MESSAGE_ARGUMENT_ARRAY, {}, table, id,
                          el::LANG_USER_DEFAULT, &args, out) == platform::ERROR_SUCCESS)
      el::FormatMessage(el::FORMAT_MESSAGE_ALLOCATE_BUFFER | el::FORMAT_MESSAGE_FROM_STRING | el::FORMAT_MESSAGE_ARGUMENT_ARRAY, out, {}, 0,
                        el::LANG_USER_DEFAULT, &args, out);
  }
  return 0;
}
