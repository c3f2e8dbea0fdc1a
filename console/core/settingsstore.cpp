/*
 * Moves values between the registry's product key and a Settings object. The table in fields()
 * ties each value name to a member pointer, and read() and installDefaults() both visit that
 * pointer to choose a conversion by the member's type, so a new setting needs a field and a table
 * row. stored() and write() open the key, do one operation and close it again. The default
 * password has its own pair of conversions, applied by writeDefaultPassword() and undone at the
 * end of read().
 */
#include "console/core/settingsstore.h"

#include "common/didovov.h"
#include "platform/crypt/protect.h"

namespace settingsstore {

namespace {

using S = Settings;

// The value as stored: a number, a text, or nothing usable.
std::variant<std::monostate, qint32, QString> stored(const QString& name) {
  const Didovov::Handle key = Didovov::OpenKey(kProductKey, Didovov::HKEY_LOCAL_MACHINE);
  if (!key) return {};
  QVariant value;
  const qint32 result = Didovov::QueryValueEx(key, name, value);
  Didovov::CloseKeyHandle(key);
  if (result != 0 || !value.isValid()) return {};
  // Only an int counts as a number. A value of another valid type is taken as its text, so "5"
  // stored as text does not satisfy a numeric field and read() falls back to the default.
  if (value.typeId() == QMetaType::Int) return value.toInt();
  return Didovov::DeNullString(value.toString());
}

bool write(const QString& name, const QVariant& value, qint32 type, const QString& path = kProductKey) {
  const Didovov::Handle key = Didovov::OpenKey(path, Didovov::HKEY_LOCAL_MACHINE);
  if (!key) return false;
  const qint32 result = Didovov::SetValueEx(key, name, type, value);
  Didovov::CloseKeyHandle(key);
  return result == 0;
}

bool productKeyExists() {
  const Didovov::Handle key = Didovov::OpenKey(kProductKey, Didovov::HKEY_LOCAL_MACHINE);
  Didovov::CloseKeyHandle(key);
  return key != 0;
}

}  // namespace

const std::vector<Field>& fields() {
  // Built on the first call and shared afterwards. A row without a range takes the full qint32
  // range from Field, so every stored number passes its check.
  static const std::vector<Field> table = {
      {QStringLiteral("ObjectViewMask"), &S::ObjectViewMask},
      {QStringLiteral("NagMode"), &S::NagMode},
      {QStringLiteral("DefaultPassword"), &S::DefaultPassword},
      {QStringLiteral("UserStatusBarInfo"), &S::UserStatusBarInfo},
      {QStringLiteral("StartupDomain"), &S::StartupDomain},
      {QStringLiteral("ManagingADomain"), &S::ManagingADomain},
      {QStringLiteral("ViewOnlyTrusted"), &S::ViewOnlyTrusted},
      {QStringLiteral("ComputerEnum"), &S::ComputerEnum, 1, 2},
      {QStringLiteral("OUName"), &S::OUName},
      {QStringLiteral("OUPath"), &S::OUPath},
      {QStringLiteral("NumAddOns"), &S::NumAddOns, 0, 10},
      {QStringLiteral("VerifyIP"), &S::VerifyIP},
      {QStringLiteral("CheckForAdmin"), &S::CheckForAdmin},
      {QStringLiteral("UseBigButtons"), &S::UseBigButtons},
      {QStringLiteral("HideInactiveButtons"), &S::HideInactiveButtons},
      {QStringLiteral("ViewServiceAccounts"), &S::ViewServiceAccounts},
      {QStringLiteral("CreateExchangeAccounts"), &S::CreateExchangeAccounts},
      {QStringLiteral("DeleteExchangeAccounts"), &S::DeleteExchangeAccounts},
      {QStringLiteral("ExchangeServer"), &S::ExchangeServer},
      {QStringLiteral("ExchangeSite"), &S::ExchangeSite},
      {QStringLiteral("ExchangeOrganization"), &S::ExchangeOrganization},
      {QStringLiteral("ExchangeEmailDomain"), &S::ExchangeEmailDomain},
      {QStringLiteral("IPTTL"), &S::IPTTL, 0, 255},
      {QStringLiteral("ShareClickBehavior"), &S::ShareClickBehavior},
      {QStringLiteral("UserDefaults"), &S::UserDefaults},
      {QStringLiteral("HomeDir"), &S::HomeDir},
      {QStringLiteral("CatalogHyperlink"), &S::CatalogHyperlink},
      {QStringLiteral("UpgradeHyperlink"), &S::UpgradeHyperlink},
      {QStringLiteral("EventLogProductHyperlink"), &S::EventLogProductHyperlink},
      {QStringLiteral("ProductHyperlink"), &S::ProductHyperlink},
  };
  return table;
}

void read(const Field& field, Settings& settings) {
  // A default-constructed Settings supplies the fallback of every member, which keeps the defaults
  // in one place, the struct itself.
  static const Settings defaults;
  const auto value = stored(field.name);
  const qint32* number = std::get_if<qint32>(&value);
  const QString* text = std::get_if<QString>(&value);
  // Both ends are included: for IPTTL 255 is kept, while 256 or -1 gives the default 128. Flags
  // and plain texts do not use this result.
  const bool inRange = number && *number >= field.min && *number <= field.max;
  std::visit(
      [&](auto member) {
        using T = std::remove_reference_t<decltype(settings.*member)>;
        if constexpr (std::is_same_v<T, bool>) {
          settings.*member = number ? *number != 0 : defaults.*member;
        } else if constexpr (std::is_same_v<T, QString>) {
          // ComputerEnum is a text field over a stored number, so it is picked out by its member
          // pointer: a stored 2 becomes "2", while 3, or a value stored as text, gives the default
          // "1".
          if (member == &S::ComputerEnum)
            settings.*member = inRange ? QString::number(*number) : defaults.*member;
          else
            settings.*member = text ? *text : defaults.*member;
        } else {
          // The range test comes before the cast, so for NumAddOns (0 to 10) nothing is lost in
          // narrowing to qint16.
          settings.*member = inRange ? T(*number) : defaults.*member;
        }
      },
      field.member);
  // These conversions also run when the default was taken, so they may be handed an empty text;
  // unprotectPassword gives it back unchanged.
  if (field.name == QLatin1String("StartupDomain"))
    settings.StartupDomain = Didovov::DeNullString(settings.StartupDomain);
  else if (field.name == QLatin1String("DefaultPassword"))
    settings.DefaultPassword = unprotectPassword(settings.DefaultPassword);
}

bool writeNumber(const QString& name, qint32 value) { return write(name, value, Didovov::REG_DWORD); }

bool writeFlag(const QString& name, bool on) { return writeNumber(name, on ? 1 : 0); }

bool writeText(const QString& name, const QString& text) { return write(name, text, Didovov::REG_SZ); }

bool writeAddOn(int n, const QString& displayName, const QString& commandLine) {
  const QString key = kProductKey + QStringLiteral("\\AO") + QString::number(n);
  // The chain fixes the order: the product key must exist, then the subkey is made, then its two
  // texts are written. The first step that fails ends it, and steps already done stay.
  return productKeyExists() && Didovov::CreateNewKey(key, Didovov::HKEY_LOCAL_MACHINE) &&
         write(QStringLiteral("DisplayName"), displayName, Didovov::REG_SZ, key) &&
         write(QStringLiteral("EXEPath"), commandLine, Didovov::REG_SZ, key);
}

bool writeDefaultPassword(const QString& password) {
  const QString protectedForm = protectPassword(password);
  // An empty protected form is right only for an empty password. For any other it means the
  // protection failed, and returning here keeps the stored password as it was.
  if (protectedForm.isEmpty() && !password.isEmpty()) return false;
  return writeText(QStringLiteral("DefaultPassword"), protectedForm);
}

QString protectPassword(const QString& password) {
  if (password.isEmpty()) return QString();
  // The protected data is binary; Base64 turns it into plain ASCII that a REG_SZ can hold.
  return QString::fromLatin1(platform::crypt::protect(password).toBase64());
}

QString unprotectPassword(const QString& stored) {
  // Decoding is strict, so a text such as "pass word", whose blank is not a Base64 character, is
  // refused at once. A clear password that happens to be valid Base64 must still get through
  // unprotect; when that fails it too is returned unchanged.
  const auto decoded =
      QByteArray::fromBase64Encoding(stored.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  QString clear;
  if (decoded && !decoded.decoded.isEmpty() && platform::crypt::unprotect(decoded.decoded, clear)) return clear;
  return stored;
}

bool installDefaults() {
  // An existing key counts as installed and its values are left alone; read() supplies the default
  // for one that is missing.
  if (productKeyExists()) return true;
  if (!Didovov::CreateNewKey(kProductKey, Didovov::HKEY_LOCAL_MACHINE)) return false;
  const Settings defaults;
  for (const Field& field : fields()) {
    // The mirror of read(): the member's type picks the writer, so each value is stored in the
    // form read() accepts, with ComputerEnum's "1" written as the number 1. defaults is const, so
    // T must lose its const as well as its reference for the type tests to match. The default
    // password is empty, and so is its protected form, so writeText serves for it.
    std::visit(
        [&](auto member) {
          using T = std::remove_cvref_t<decltype(defaults.*member)>;
          if constexpr (std::is_same_v<T, bool>)
            writeFlag(field.name, defaults.*member);
          else if constexpr (std::is_same_v<T, QString>)
            member == &S::ComputerEnum ? writeNumber(field.name, (defaults.*member).toInt())
                                       : writeText(field.name, defaults.*member);
          else
            writeNumber(field.name, defaults.*member);
        },
        field.member);
  }
  return true;
}

}  // namespace settingsstore
