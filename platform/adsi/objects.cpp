/*
 * Gives scripts automation objects over directory nodes, turning the nodes' error numbers into
 * raised errors. Each AdsObject owns a node and a property cache built on it: property reads and
 * writes, typed ones included, go through the cache, and SetInfo asks the cache to write what is
 * pending. Children, membership and passwords bypass the cache and go straight to the node.
 * newAdsObject closes the circle by picking the class for each node that a container or a member
 * list hands back. The Try methods return the number instead of raising it.
 */
#include "platform/adsi/objects.h"

#include "platform/adsi/adsi.h"
#include "platform/adsi/network.h"
#include "platform/adsi/node_p.h"
#include "platform/adsi/propertycache_p.h"
#include "platform/adsi/syntax_p.h"
#include "platform/com/error.h"
#include "platform/com/variant.h"

namespace platform::adsi {

namespace {

// A single value becomes a list of one. That holds for an empty variant too, which gives one empty
// value and not an empty list.
Values valuesOf(const QVariant& value) {
  if (com::kindOf(value) == com::Kind::List) return value.toList();
  return Values{value};
}

// Dropping empty names matters: a filter that was never set becomes an empty list, which stands
// for no filtering, instead of a filter on the name "".
QStringList namesOf(const QVariant& value) {
  QStringList out;
  for (const QVariant& v : valuesOf(value))
    if (!v.toString().isEmpty()) out << v.toString();
  return out;
}

// What Get (GetEx with all) answers for a property's values.
QVariant answerOf(Values v, bool all) { return v.size() == 1 && !all ? v.first() : QVariant(std::move(v)); }

QVariant objectValue(QObject* o) { return QVariant::fromValue(com::Object::wrap(o, true)); }

// Stands apart from AdsObject::raise so that AdsMembers can raise errors under its own name as
// well.
[[noreturn]] void raiseFor(HRESULT number, const QString& source) {
  throw com::Error::with(number, describeError(number), source);
}

// Typed properties whose directory value is a large-integer time.
bool isTimeProperty(const char* property) {
  // The comparison is case-sensitive, so callers must pass the property exactly as spelled here.
  return qstrcmp(property, "AccountExpirationDate") == 0 || qstrcmp(property, "LastLogin") == 0 ||
         qstrcmp(property, "PasswordLastChanged") == 0;
}

}  // namespace

QString describeError(HRESULT number) {
  switch (number) {
    case E_ADS_BAD_PATHNAME: return QStringLiteral("An invalid directory pathname was passed");
    case E_ADS_UNKNOWN_OBJECT: return QStringLiteral("An unknown directory object was requested");
    case E_ADS_PROPERTY_NOT_FOUND: return QStringLiteral("The directory property cannot be found in the cache.");
    case E_ADS_PROPERTY_NOT_SUPPORTED: return QStringLiteral("The specified directory property is not supported");
    case E_ADS_BAD_PARAMETER: return QStringLiteral("One or more input parameters are invalid");
    case E_ADS_OBJECT_UNBOUND: return QStringLiteral("The specified directory object is not bound to a remote resource");
    case E_ADS_CANT_CONVERT_DATATYPE: return QStringLiteral("The directory datatype cannot be converted to/from a native DS datatype");
    case E_ADS_OBJECT_EXISTS: return QStringLiteral("The directory object already exists");
    case E_ADS_SCHEMA_VIOLATION: return QStringLiteral("The attempted action violates the directory service schema rules");
    case HRESULT_NO_SUCH_OBJECT: return QStringLiteral("There is no such object on the server.");
    case HRESULT_OBJECT_EXISTS: return QStringLiteral("The object already exists.");
    case HRESULT_UNWILLING_TO_PERFORM: return QStringLiteral("The server is unwilling to process the request.");
    case HRESULT_CANT_ON_NON_LEAF: return QStringLiteral("The operation cannot be performed because child objects exist.");
    case HRESULT_REFERRAL: return QStringLiteral("A referral was returned from the server.");
    case HRESULT_SERVER_NOT_OPERATIONAL: return QStringLiteral("The server is not operational.");
    case HRESULT_BAD_NETPATH: return QStringLiteral("The network path was not found.");
    case HRESULT_ACCESS_DENIED: return QStringLiteral("Access is denied.");
    case HRESULT_INVALID_DN_SYNTAX: return QStringLiteral("An invalid dn syntax has been specified.");
    case HRESULT_NAMING_VIOLATION: return QStringLiteral("A naming violation has occurred.");
    case HRESULT_CONSTRAINT_VIOLATION: return QStringLiteral("A constraint violation occurred.");
    case ERR_OBJECT_DOESNT_SUPPORT: return QStringLiteral("Object doesn't support this property or method");
    default: {
      // Numbers without a text above fall back to the general descriptions, and then to the bare
      // number. The cast to unsigned keeps a negative HRESULT at eight digits: 5 prints as
      // 0x00000005 and -1 as 0xffffffff.
      const QString text = com::describe(number);
      return text.isEmpty() ? QStringLiteral("Directory error 0x%1").arg(quint32(number), 8, 16, QLatin1Char('0')) : text;
    }
  }
}

// ---- AdsObject ----

AdsObject::AdsObject(std::unique_ptr<Node> node) : node_(std::move(node)), cache_(std::make_unique<PropertyCache>(*node_)) {}
// Defined here, where PropertyCache is a complete type, as unique_ptr needs in order to delete it.
// The constructor builds cache_ from *node_, so node_ must be declared before cache_.
AdsObject::~AdsObject() = default;

// These identity properties ask the node directly and do not look at the cache.
QString AdsObject::Name() const { return node_->name(); }
QString AdsObject::Class() const { return node_->className(); }
QString AdsObject::GUID() const { return node_->guid(); }
QString AdsObject::ADsPath() const { return node_->adsPath(); }
QString AdsObject::Parent() const { return node_->parentPath(); }
QString AdsObject::Schema() const { return node_->schemaPath(); }

// The source is the class name found at run time, so an error raised from shared base code can
// still name the derived class.
void AdsObject::raise(HRESULT number) const { raiseFor(number, QString::fromLatin1(metaObject()->className())); }

HRESULT AdsObject::TryGet(const QString& name, QVariant& value, bool all) {
  Values v;
  // Anything but S_OK counts as a failure, other success codes included, and value is then left
  // untouched.
  if (const HRESULT hr = cache_->get(name, v); hr != S_OK) return hr;
  // One value comes back bare unless all is set: a single "a" is the string "a" for Get but a list
  // of one for GetEx. Two values are a list for both.
  value = answerOf(std::move(v), all);
  return S_OK;
}

QVariant AdsObject::Get(const QString& name) {
  QVariant v;
  check(TryGet(name, v));
  return v;
}

QVariant AdsObject::GetEx(const QString& name) {
  QVariant v;
  check(TryGet(name, v, true));
  return v;
}

// A list replaces the property with several values, and anything else with one.
void AdsObject::Put(const QString& name, const QVariant& value) { check(cache_->put(Control::Update, name, valuesOf(value))); }

void AdsObject::PutEx(qint32 control, const QString& name, const QVariant& value) {
  // The range has to be checked before the cast, since the number comes from the caller: 1 to 4
  // are the members of Control, and 0 or 5 would become a Control that no code handles.
  if (control < ADS_PROPERTY_CLEAR || control > ADS_PROPERTY_DELETE) raise(E_ADS_BAD_PARAMETER);
  const Control c = Control(control);
  // Clear ignores the value passed. Going through valuesOf would turn an omitted value into a list
  // with one empty entry.
  check(cache_->put(c, name, c == Control::Clear ? Values() : valuesOf(value)));
}

void AdsObject::releaseCache() { cache_->release(); }

// Shapes its answer as Get does, but reads through the cache's getAndRelease instead of get.
HRESULT AdsObject::TryGetAndRelease(const QString& name, QVariant& value) {
  Values v;
  if (const HRESULT hr = cache_->getAndRelease(name, v); hr != S_OK) return hr;
  value = answerOf(std::move(v), false);
  return S_OK;
}

void AdsObject::GetInfo() { check(cache_->getInfo()); }

// The second argument is accepted for the interface's sake and ignored. A single name and a list
// of names both work.
void AdsObject::GetInfoEx(const QVariant& names, qint32) { check(cache_->getInfoEx(namesOf(names))); }

void AdsObject::SetInfo() { check(cache_->setInfo()); }

// The node translates the property into its provider's attribute name first; an empty name means
// the provider has no counterpart, and the cache is not asked.
HRESULT AdsObject::TryTypedGet(const char* property, QVariant& value) {
  const QString attribute = node_->attributeOf(QString::fromLatin1(property));
  if (attribute.isEmpty()) return E_ADS_PROPERTY_NOT_SUPPORTED;
  QVariant v;
  if (const HRESULT hr = TryGet(attribute, v); hr != S_OK) return hr;
  qint64 wide = 0;
  // The tests run from left to right, so wide is filled before fromFileTime reads it. A time that
  // does not come as a large-integer object, such as one that is already a date, passes through
  // unchanged.
  value = isTimeProperty(property) && com::kindOf(v) == com::Kind::Object && largeIntegerValue(v, wide) ? fromFileTime(wide) : v;
  return S_OK;
}

QVariant AdsObject::typedGet(const char* property) {
  QVariant v;
  check(TryTypedGet(property, v));
  return v;
}

void AdsObject::typedPut(const char* property, const QVariant& value) {
  const QString attribute = node_->attributeOf(QString::fromLatin1(property));
  if (attribute.isEmpty()) raise(E_ADS_PROPERTY_NOT_SUPPORTED);
  // The reverse of the conversion in TryTypedGet. The attribute's syntax is checked as well,
  // because a provider may map the property to an attribute that is not a large integer, and such
  // a date is stored as given.
  if (isTimeProperty(property) && com::kindOf(value) == com::Kind::Date && syntaxOf(attribute) == Syntax::LargeInteger) {
    Put(attribute, largeInteger(toFileTime(value.toDateTime())));
    return;
  }
  Put(attribute, value);
}

bool AdsObject::flag(quint32 bit) {
  Values v;
  const HRESULT hr = cache_->get(node_->attributeOf(QStringLiteral("UserFlags")), v);
  // A missing flags attribute means that no flag is set. This test must precede check, which would
  // raise the number instead.
  if (hr == E_ADS_PROPERTY_NOT_FOUND) return false;
  check(hr);
  // The cast to 32 unsigned bits keeps the bit pattern of a negative stored value, so the top flag
  // can be tested like the others.
  return quint32(v.first().toLongLong()) & bit;
}

// Reads the whole flags value, alters one bit and puts the result back, so the other flags
// survive: 512 with bit 2 set becomes 514, and clearing it gives 512 again. The result goes to the
// cache, so it takes a SetInfo to write it.
void AdsObject::setFlag(quint32 bit, bool on) {
  const QString attribute = node_->attributeOf(QStringLiteral("UserFlags"));
  Values v;
  const HRESULT hr = cache_->get(attribute, v);
  // Only a missing attribute is let through, and the flags then start from 0. Any other failure is
  // raised, since writing from 0 would wipe flags that could not be read.
  if (hr != E_ADS_PROPERTY_NOT_FOUND) check(hr);
  quint32 flags = hr == S_OK ? quint32(v.first().toLongLong()) : 0;
  flags = on ? (flags | bit) : (flags & ~bit);
  // The value goes back as qint32, the integer type of the automation model.
  check(cache_->put(Control::Update, attribute, Values{qint32(flags)}));
}

// ---- AdsMembers ----

AdsMembers::AdsMembers(QStringList paths) : paths_(std::move(paths)) {}

qint32 AdsMembers::Count() const { return qint32(paths_.size()); }

QVariantList AdsMembers::NewEnum() {
  const QStringList classes = namesOf(filter_);
  QVariantList out;
  for (const QString& p : paths_) {
    std::unique_ptr<Node> node;
    // One path that cannot be bound ends the whole enumeration with an error, even if the filter
    // would have left that object out.
    if (const HRESULT hr = bind(p, node); hr != S_OK) raiseFor(hr, QStringLiteral("AdsMembers"));
    // The class is known only once the path is bound, so the filter cannot spare the binding. Case
    // does not matter.
    if (!classes.isEmpty() && !classes.contains(node->className(), Qt::CaseInsensitive)) continue;
    out << objectValue(newAdsObject(std::move(node)));
  }
  return out;
}

// ---- AdsContainer ----

QStringList AdsContainer::classFilter() const { return namesOf(filter_); }

// Raises the same number that Node's default container methods return, before any of them is
// called.
void AdsContainer::requireContainer() const {
  if (!node().isContainer()) raise(ERR_OBJECT_DOESNT_SUPPORT);
}

// Fetches the children under the same filter as NewEnum just to count them, so on a large
// container it costs a full listing.
qint32 AdsContainer::Count() {
  requireContainer();
  std::vector<std::unique_ptr<Node>> children;
  check(node().children(classFilter(), children));
  return qint32(children.size());
}

QVariantList AdsContainer::NewEnum() {
  requireContainer();
  std::vector<std::unique_ptr<Node>> children;
  check(node().children(classFilter(), children));
  QVariantList out;
  out.reserve(qsizetype(children.size()));
  // Each node moves into its new object, leaving null pointers behind in children.
  for (auto& c : children) out << objectValue(newAdsObject(std::move(c)));
  return out;
}

QObject* AdsContainer::GetObject(const QString& cls, const QString& relativeName) {
  requireContainer();
  std::unique_ptr<Node> child;
  // The check must come before newAdsObject, which asks the node for its kind at once and so
  // cannot take a null one. Create and MoveHere depend on the same order.
  check(node().child(cls, relativeName, child));
  return newAdsObject(std::move(child));
}

QObject* AdsContainer::Create(const QString& cls, const QString& relativeName) {
  requireContainer();
  std::unique_ptr<Node> child;
  check(node().createChild(cls, relativeName, child));
  return newAdsObject(std::move(child));
}

// Goes to the node directly, with no pending change in the cache, so it does not wait for a
// SetInfo. MoveHere works the same way.
void AdsContainer::Delete(const QString& cls, const QString& relativeName) {
  requireContainer();
  check(node().deleteChild(cls, relativeName));
}

// Called on the destination container; the object to move is given by its path.
QObject* AdsContainer::MoveHere(const QString& sourcePath, const QString& newName) {
  requireContainer();
  std::unique_ptr<Node> moved;
  check(node().moveHere(sourcePath, newName, moved));
  return newAdsObject(std::move(moved));
}

// ---- AdsUser ----

bool AdsUser::AccountDisabled() { return flag(ADS_UF_ACCOUNTDISABLE); }
void AdsUser::setAccountDisabled(bool on) { setFlag(ADS_UF_ACCOUNTDISABLE, on); }
bool AdsUser::IsAccountLocked() { return flag(ADS_UF_LOCKOUT); }
void AdsUser::setIsAccountLocked(bool on) {
  // Only an unlock is a change a caller can make.
  if (on) raise(E_ADS_BAD_PARAMETER);
  // Clears the bit in the cached flags, so the unlock still needs a SetInfo.
  setFlag(ADS_UF_LOCKOUT, false);
}
// The flag says that a password is not required, hence the negation here and in the setter. With
// no flags attribute, flag answers false and this property is true.
bool AdsUser::PasswordRequired() { return !flag(ADS_UF_PASSWD_NOTREQD); }
void AdsUser::setPasswordRequired(bool on) { setFlag(ADS_UF_PASSWD_NOTREQD, !on); }

// Passwords are handed straight to the node and never become a pending property change.
void AdsUser::SetPassword(const QString& password) { check(node().setPassword(password)); }

void AdsUser::ChangePassword(const QString& oldPassword, const QString& newPassword) {
  check(node().changePassword(oldPassword, newPassword));
}

// Hands over paths only. They are bound when the collection is enumerated, so a group that cannot
// be bound shows up there and not here.
QObject* AdsUser::Groups() {
  QStringList paths;
  check(node().groups(paths));
  return new AdsMembers(paths);
}

// ---- AdsGroup ----

QObject* AdsGroup::Members() {
  QStringList paths;
  check(node().members(paths));
  return new AdsMembers(paths);
}

bool AdsGroup::IsMember(const QString& path) {
  bool member = false;
  // A failed test raises an error, so false means that the node really answered no.
  check(node().isMember(path, member));
  return member;
}

// A collection obtained from Members earlier holds its own list of paths and does not reflect a
// later Add or Remove.
void AdsGroup::Add(const QString& path) { check(node().addMember(path)); }
void AdsGroup::Remove(const QString& path) { check(node().removeMember(path)); }

// ---- the class of a node ----

QObject* newAdsObject(std::unique_ptr<Node> node) {
  // The node must not be null. Its kind is read before ownership moves into the new object.
  switch (node->kind()) {
    case Kind::User: return new AdsUser(std::move(node));
    case Kind::Group: return new AdsGroup(std::move(node));
    case Kind::Computer: return new AdsComputer(std::move(node));
    case Kind::Container:
    case Kind::Namespace: return new AdsContainer(std::move(node));
    case Kind::FileService: return new AdsFileService(std::move(node));
    case Kind::FileShare: return new AdsFileShare(std::move(node));
    case Kind::Service: return new AdsService(std::move(node));
    case Kind::Session: return new AdsSession(std::move(node));
    case Kind::Resource: return new AdsResource(std::move(node));
    case Kind::PrintQueue: return new AdsPrintQueue(std::move(node));
    // Takes Kind::Object and any kind without a case of its own: such an object offers the
    // property methods but no children or members.
    default: return new AdsObject(std::move(node));
  }
}

// ---- Node defaults: a node that is not a container, user or group ----

HRESULT Node::children(const QStringList&, std::vector<std::unique_ptr<Node>>&) { return ERR_OBJECT_DOESNT_SUPPORT; }
// These defaults return the number instead of raising it and leave their output arguments alone;
// the check in the calling automation class turns it into an error. A provider overrides only what
// its node supports.
HRESULT Node::child(const QString&, const QString&, std::unique_ptr<Node>&) { return ERR_OBJECT_DOESNT_SUPPORT; }
HRESULT Node::createChild(const QString&, const QString&, std::unique_ptr<Node>&) { return ERR_OBJECT_DOESNT_SUPPORT; }
HRESULT Node::deleteChild(const QString&, const QString&) { return ERR_OBJECT_DOESNT_SUPPORT; }
HRESULT Node::moveHere(const QString&, const QString&, std::unique_ptr<Node>&) { return ERR_OBJECT_DOESNT_SUPPORT; }
HRESULT Node::groups(QStringList&) { return ERR_OBJECT_DOESNT_SUPPORT; }
HRESULT Node::members(QStringList&) { return ERR_OBJECT_DOESNT_SUPPORT; }
HRESULT Node::addMember(const QString&) { return ERR_OBJECT_DOESNT_SUPPORT; }
HRESULT Node::removeMember(const QString&) { return ERR_OBJECT_DOESNT_SUPPORT; }
HRESULT Node::isMember(const QString&, bool&) { return ERR_OBJECT_DOESNT_SUPPORT; }
HRESULT Node::setPassword(const QString&) { return ERR_OBJECT_DOESNT_SUPPORT; }
HRESULT Node::changePassword(const QString&, const QString&) { return ERR_OBJECT_DOESNT_SUPPORT; }

}  // namespace platform::adsi
