// The automation objects the directory providers hand out. Members are named
// as the directory interfaces name them and are called late-bound (through
// com::Object) or directly. Every failure raises com::Error with the
// platform's number:
//   E_ADS_PROPERTY_NOT_FOUND (0x8000500D)  Get/GetEx of a property the object does not have
//   E_ADS_BAD_PARAMETER (0x80005008)       a PutEx control code outside 1-4
//   E_ADS_CANT_CONVERT_DATATYPE            a value the property cannot hold
//   HRESULT_NO_SUCH_OBJECT (0x80072030)    the object (or a named child) does not exist (any more)
//   HRESULT_OBJECT_EXISTS (0x80071392)     Create/MoveHere onto a taken name; Add of a member already there
//   HRESULT_UNWILLING_TO_PERFORM           Remove of a member that is not there
//   HRESULT_CONSTRAINT_VIOLATION (0x8007202F)  SetInfo/MoveHere of a name over its length or with a NUL
//                                          (cn and name 64 characters, sAMAccountName 256)
//   HRESULT_BAD_NETPATH (0x80070035)       a WinNT object's computer cannot be reached
//   ERR_OBJECT_DOESNT_SUPPORT (438)        a member this object's kind does not support
//
// The property cache: the first Get loads the object (GetInfo); Put and PutEx
// change the cache and queue the write; SetInfo writes the queue in order, all
// or nothing, and empties it; GetInfo reloads the cache and drops the queue.
#pragma once

#include "platform/export.h"
#include "platform/com/object.h"
#include "platform/status.h"

#include <QDateTime>
#include <QObject>
#include <QVariant>
#include <QVariantList>

#include <memory>

namespace platform::adsi {

class Node;
class PropertyCache;

// IADs: every directory and network object.
class CORVANA_PLATFORM_EXPORT AdsObject : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString Name READ Name)
  Q_PROPERTY(QString Class READ Class)
  Q_PROPERTY(QString GUID READ GUID)
  Q_PROPERTY(QString ADsPath READ ADsPath)
  Q_PROPERTY(QString Parent READ Parent)
  Q_PROPERTY(QString Schema READ Schema)
public:
  explicit AdsObject(std::unique_ptr<Node> node);
  ~AdsObject() override;

  QString Name() const;
  QString Class() const;
  QString GUID() const;
  QString ADsPath() const;
  QString Parent() const;
  QString Schema() const;

  // A single-valued property as its value, a multi-valued one as an array.
  Q_INVOKABLE QVariant Get(const QString& name);
  // Always an array.
  Q_INVOKABLE QVariant GetEx(const QString& name);
  // Replaces the values (an array puts several).
  Q_INVOKABLE void Put(const QString& name, const QVariant& value);
  // control: 1 clear, 2 update (replace), 3 append, 4 delete the given values.
  Q_INVOKABLE void PutEx(qint32 control, const QString& name, const QVariant& value);
  Q_INVOKABLE void GetInfo();
  // Loads the named properties (a name or an array of names) into the cache.
  Q_INVOKABLE void GetInfoEx(const QVariant& names, qint32 reserved = 0);
  Q_INVOKABLE void SetInfo();

  // Get (GetEx with all) for a caller that reads many properties an object
  // may lack, such as a report: the number Get would raise is answered
  // instead of raised (S_OK and the value).
  HRESULT TryGet(const QString& name, QVariant& value, bool all = false);
  // A typed property of the derived interfaces ("LastLogin") the same way.
  HRESULT TryTypedGet(const char* property, QVariant& value);
  // Raises number as this object's members raise it.
  [[noreturn]] void raise(HRESULT number) const;
  // Forgets the loaded values, unless a write waits for SetInfo: an object
  // kept long after it was read (one of the many objects of a report) then
  // holds little more than its name. The next read loads them again.
  void releaseCache();
  // TryGet followed by releaseCache, for a caller that keeps many objects and
  // reads one property of each first: an object whose values are not loaded
  // reads that property alone (its server is reached as for the whole load)
  // and keeps nothing.
  HRESULT TryGetAndRelease(const QString& name, QVariant& value);

  Node& node() const { return *node_; }

protected:
  // The typed properties of the derived interfaces: the provider's attribute
  // for the property, read with Get (an absent one raises as Get does) and
  // written with Put.
  QVariant typedGet(const char* property);
  void typedPut(const char* property, const QVariant& value);
  // The account control bits (userAccountControl or UserFlags).
  bool flag(quint32 bit);
  void setFlag(quint32 bit, bool on);
  void check(HRESULT number) const {
    if (number != S_OK) raise(number);
  }

private:
  std::unique_ptr<Node> node_;
  std::unique_ptr<PropertyCache> cache_;
};

// IADsMembers: the members of a group or the groups of a user.
class CORVANA_PLATFORM_EXPORT AdsMembers : public QObject {
  Q_OBJECT
  Q_PROPERTY(qint32 Count READ Count)
  Q_PROPERTY(QVariant Filter READ Filter WRITE setFilter)
public:
  explicit AdsMembers(QStringList paths);
  qint32 Count() const;
  QVariant Filter() const { return filter_; }
  void setFilter(const QVariant& filter) { filter_ = filter; }
  // The objects, bound one by one (an object that cannot be bound raises its error).
  Q_INVOKABLE QVariantList NewEnum();
  // The ADsPaths, without binding.
  QStringList paths() const { return paths_; }

private:
  QStringList paths_;
  QVariant filter_;
};

// IADsContainer.
class CORVANA_PLATFORM_EXPORT AdsContainer : public AdsObject {
  Q_OBJECT
  Q_PROPERTY(qint32 Count READ Count)
  Q_PROPERTY(QVariant Filter READ Filter WRITE setFilter)
  Q_PROPERTY(QVariant Hints READ Hints WRITE setHints)
public:
  using AdsObject::AdsObject;
  qint32 Count();
  // An array of class names (or one name); Empty lists every child.
  QVariant Filter() const { return filter_; }
  void setFilter(const QVariant& filter) { filter_ = filter; }
  QVariant Hints() const { return hints_; }
  void setHints(const QVariant& hints) { hints_ = hints; }

  // The children that pass the filter, as objects.
  Q_INVOKABLE QVariantList NewEnum();
  Q_INVOKABLE QObject* GetObject(const QString& cls, const QString& relativeName);
  // A new child, written by its first SetInfo.
  Q_INVOKABLE QObject* Create(const QString& cls, const QString& relativeName);
  Q_INVOKABLE void Delete(const QString& cls, const QString& relativeName);
  // Moves (and with newName renames) the object at sourcePath into this container.
  Q_INVOKABLE QObject* MoveHere(const QString& sourcePath, const QString& newName);

private:
  QStringList classFilter() const;
  void requireContainer() const;
  QVariant filter_, hints_;
};

// IADsUser.
class CORVANA_PLATFORM_EXPORT AdsUser : public AdsContainer {
  Q_OBJECT
  Q_PROPERTY(bool AccountDisabled READ AccountDisabled WRITE setAccountDisabled)
  Q_PROPERTY(bool IsAccountLocked READ IsAccountLocked WRITE setIsAccountLocked)
  Q_PROPERTY(bool PasswordRequired READ PasswordRequired WRITE setPasswordRequired)
  Q_PROPERTY(QVariant FullName READ FullName WRITE setFullName)
  Q_PROPERTY(QVariant Description READ Description WRITE setDescription)
  Q_PROPERTY(QVariant HomeDirectory READ HomeDirectory WRITE setHomeDirectory)
  Q_PROPERTY(QVariant LoginScript READ LoginScript WRITE setLoginScript)
  Q_PROPERTY(QVariant Profile READ Profile WRITE setProfile)
  Q_PROPERTY(QVariant LoginWorkstations READ LoginWorkstations WRITE setLoginWorkstations)
  Q_PROPERTY(QVariant AccountExpirationDate READ AccountExpirationDate WRITE setAccountExpirationDate)
  Q_PROPERTY(QVariant EmailAddress READ EmailAddress WRITE setEmailAddress)
  Q_PROPERTY(QVariant FirstName READ FirstName WRITE setFirstName)
  Q_PROPERTY(QVariant LastName READ LastName WRITE setLastName)
  Q_PROPERTY(QVariant TelephoneNumber READ TelephoneNumber WRITE setTelephoneNumber)
  Q_PROPERTY(QVariant Title READ Title WRITE setTitle)
  Q_PROPERTY(QVariant Department READ Department WRITE setDepartment)
  Q_PROPERTY(QVariant Manager READ Manager WRITE setManager)
  Q_PROPERTY(QVariant BadLoginCount READ BadLoginCount)
  Q_PROPERTY(QVariant LastLogin READ LastLogin)
  Q_PROPERTY(QVariant PasswordLastChanged READ PasswordLastChanged)
public:
  using AdsContainer::AdsContainer;
  bool AccountDisabled();
  void setAccountDisabled(bool on);
  bool IsAccountLocked();
  void setIsAccountLocked(bool on);
  bool PasswordRequired();
  void setPasswordRequired(bool on);
  QVariant FullName() { return typedGet("FullName"); }
  void setFullName(const QVariant& v) { typedPut("FullName", v); }
  QVariant Description() { return typedGet("Description"); }
  void setDescription(const QVariant& v) { typedPut("Description", v); }
  QVariant HomeDirectory() { return typedGet("HomeDirectory"); }
  void setHomeDirectory(const QVariant& v) { typedPut("HomeDirectory", v); }
  QVariant LoginScript() { return typedGet("LoginScript"); }
  void setLoginScript(const QVariant& v) { typedPut("LoginScript", v); }
  QVariant Profile() { return typedGet("Profile"); }
  void setProfile(const QVariant& v) { typedPut("Profile", v); }
  QVariant LoginWorkstations() { return typedGet("LoginWorkstations"); }
  void setLoginWorkstations(const QVariant& v) { typedPut("LoginWorkstations", v); }
  QVariant AccountExpirationDate() { return typedGet("AccountExpirationDate"); }
  void setAccountExpirationDate(const QVariant& v) { typedPut("AccountExpirationDate", v); }
  QVariant EmailAddress() { return typedGet("EmailAddress"); }
  void setEmailAddress(const QVariant& v) { typedPut("EmailAddress", v); }
  QVariant FirstName() { return typedGet("FirstName"); }
  void setFirstName(const QVariant& v) { typedPut("FirstName", v); }
  QVariant LastName() { return typedGet("LastName"); }
  void setLastName(const QVariant& v) { typedPut("LastName", v); }
  QVariant TelephoneNumber() { return typedGet("TelephoneNumber"); }
  void setTelephoneNumber(const QVariant& v) { typedPut("TelephoneNumber", v); }
  QVariant Title() { return typedGet("Title"); }
  void setTitle(const QVariant& v) { typedPut("Title", v); }
  QVariant Department() { return typedGet("Department"); }
  void setDepartment(const QVariant& v) { typedPut("Department", v); }
  QVariant Manager() { return typedGet("Manager"); }
  void setManager(const QVariant& v) { typedPut("Manager", v); }
  QVariant BadLoginCount() { return typedGet("BadLoginCount"); }
  QVariant LastLogin() { return typedGet("LastLogin"); }
  QVariant PasswordLastChanged() { return typedGet("PasswordLastChanged"); }

  Q_INVOKABLE void SetPassword(const QString& password);
  Q_INVOKABLE void ChangePassword(const QString& oldPassword, const QString& newPassword);
  // The groups the user is in (IADsMembers).
  Q_INVOKABLE QObject* Groups();
};

// IADsGroup.
class CORVANA_PLATFORM_EXPORT AdsGroup : public AdsContainer {
  Q_OBJECT
  Q_PROPERTY(QVariant Description READ Description WRITE setDescription)
public:
  using AdsContainer::AdsContainer;
  QVariant Description() { return typedGet("Description"); }
  void setDescription(const QVariant& v) { typedPut("Description", v); }
  // The members (IADsMembers).
  Q_INVOKABLE QObject* Members();
  Q_INVOKABLE bool IsMember(const QString& path);
  Q_INVOKABLE void Add(const QString& path);
  Q_INVOKABLE void Remove(const QString& path);
};

// IADsComputer.
class CORVANA_PLATFORM_EXPORT AdsComputer : public AdsUser {
  Q_OBJECT
  Q_PROPERTY(QVariant OperatingSystem READ OperatingSystem WRITE setOperatingSystem)
  Q_PROPERTY(QVariant OperatingSystemVersion READ OperatingSystemVersion WRITE setOperatingSystemVersion)
  Q_PROPERTY(QVariant Location READ Location WRITE setLocation)
  Q_PROPERTY(QVariant Owner READ Owner WRITE setOwner)
  Q_PROPERTY(QVariant Division READ Division WRITE setDivision)
  Q_PROPERTY(QVariant Processor READ Processor)
  Q_PROPERTY(QVariant ProcessorCount READ ProcessorCount)
  Q_PROPERTY(QVariant Role READ Role)
public:
  using AdsUser::AdsUser;
  QVariant OperatingSystem() { return typedGet("OperatingSystem"); }
  void setOperatingSystem(const QVariant& v) { typedPut("OperatingSystem", v); }
  QVariant OperatingSystemVersion() { return typedGet("OperatingSystemVersion"); }
  void setOperatingSystemVersion(const QVariant& v) { typedPut("OperatingSystemVersion", v); }
  QVariant Location() { return typedGet("Location"); }
  void setLocation(const QVariant& v) { typedPut("Location", v); }
  QVariant Owner() { return typedGet("Owner"); }
  void setOwner(const QVariant& v) { typedPut("Owner", v); }
  QVariant Division() { return typedGet("Division"); }
  void setDivision(const QVariant& v) { typedPut("Division", v); }
  QVariant Processor() { return typedGet("Processor"); }
  QVariant ProcessorCount() { return typedGet("ProcessorCount"); }
  QVariant Role() { return typedGet("Role"); }
};

// IADsLargeInteger: a 64-bit directory value in two 32-bit halves.
class CORVANA_PLATFORM_EXPORT AdsLargeInteger : public QObject {
  Q_OBJECT
  Q_PROPERTY(qint32 HighPart READ HighPart WRITE setHighPart)
  Q_PROPERTY(qint32 LowPart READ LowPart WRITE setLowPart)
public:
  explicit AdsLargeInteger(qint64 value = 0) : value_(value) {}
  qint32 HighPart() const { return qint32(value_ >> 32); }
  void setHighPart(qint32 v) { value_ = (qint64(v) << 32) | quint32(value_); }
  qint32 LowPart() const { return qint32(quint32(value_)); }
  void setLowPart(qint32 v) { value_ = (value_ & ~qint64(0xFFFFFFFF)) | quint32(v); }
  qint64 value() const { return value_; }

private:
  qint64 value_;
};

// IADsDNWithBinary: a DN with bytes ("B:<hex length>:<hex>:<DN>").
class CORVANA_PLATFORM_EXPORT AdsDNWithBinary : public QObject {
  Q_OBJECT
  Q_PROPERTY(QByteArray BinaryValue READ BinaryValue WRITE setBinaryValue)
  Q_PROPERTY(QString DNString READ DNString WRITE setDNString)
public:
  AdsDNWithBinary() = default;
  AdsDNWithBinary(QByteArray bytes, QString dn) : bytes_(std::move(bytes)), dn_(std::move(dn)) {}
  QByteArray BinaryValue() const { return bytes_; }
  void setBinaryValue(const QByteArray& v) { bytes_ = v; }
  QString DNString() const { return dn_; }
  void setDNString(const QString& v) { dn_ = v; }

private:
  QByteArray bytes_;
  QString dn_;
};

}  // namespace platform::adsi
