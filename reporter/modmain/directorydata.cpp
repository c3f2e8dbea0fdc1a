/*
 * Answers questions about accounts and groups by combining property reads, directory searches and
 * calls on NetX. Names flow from the property read through the SID lookup into the sorted member
 * list; an error raised while a SID is split passes through ResolveSidName, but the member list
 * turns it into an empty name. Calls on NetX take a QVariantList and leave their results in that
 * same list. No state is kept here between calls: settings and NetX come from engine().
 */
#include "reporter/modmain/directorydata.h"

#include "reporter/engine.h"
#include "reporter/modmain/valuetext.h"
#include "reporter/modmain/propertyread.h"
#include "reporter/objectsteps.h"

#include "platform/adsi/adsi.h"
#include "platform/ado/ado.h"
#include "platform/adsi/objects.h"
#include "platform/com/error.h"
#include "platform/com/variant.h"

#include <algorithm>

namespace reporter::modMain {

namespace com = platform::com;

namespace {

constexpr platform::HRESULT kSubscriptOutOfRange = 9;
constexpr platform::HRESULT kOverflow = 6;

// The decimal digits at the start of piece as a number; 0 when there are none.
qint64 leadingNumber(const QString& piece) {
  // QChar::isDigit also accepts digits of other scripts, which toLongLong does not parse, hence
  // the extra ASCII bound. "21x" gives 21.
  qsizetype digits = 0;
  while (digits < piece.size() && piece.at(digits).isDigit() && piece.at(digits).unicode() < 128) ++digits;
  if (digits == 0) return 0;
  bool ok = false;
  const qint64 n = piece.left(digits).toLongLong(&ok);
  // ok is false for a number past 64 bits; the second test catches those that fit there but not in
  // 32 unsigned bits. 4294967295 passes, 4294967296 throws.
  if (!ok || n > 4294967295LL) throw com::Error::with(kOverflow, QStringLiteral("Overflow"));
  return n;
}

// The rows of one directory search, all pages; false when it fails.
bool search(const QString& command, const platform::ado::SearchPreferences& prefs, QStringList& columns, std::vector<QVariantList>& rows) {
  platform::ado::DirectoryQuery query;
  if (query.execute(command, prefs) != platform::S_OK) return false;
  columns = query.columns();
  std::vector<QVariantList> page;
  while (query.nextPage(page)) rows.insert(rows.end(), page.begin(), page.end());
  return true;
}

// Case is ignored because callers and queries spell the names differently, as with
// PrimaryGroupToken and primaryGroupToken. A row shorter than the column list gives an invalid
// QVariant, while an unknown column throws.
QVariant field(const QStringList& columns, const QVariantList& row, const QString& name) {
  for (qsizetype i = 0; i < columns.size(); ++i)
    if (columns.at(i).compare(name, Qt::CaseInsensitive) == 0) return row.value(i);
  throw com::Error::with(3265, QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal."));
}

}  // namespace

QString GetPropertyValue(const com::Object& object, const QString& propertyName, qint32 selector) {
  if (object.isNull() || selector < 0 || selector > 5) return QString();
  QVariant value;
  if (tryGetProperty(object, propertyName, value) != platform::S_OK) return QString();
  const com::Kind kind = com::kindOf(value);
  // Arrays and objects are refused before VariantText is asked to convert them.
  // GetSortedMemberNames catches this error and lists the member with an empty name.
  if (kind == com::Kind::List || kind == com::Kind::Object)
    throw com::Error::with(kErrArrayOrObjectValue, QStringLiteral("GetPropertyValue cannot handle property values of type Array or Object."),
                           QStringLiteral("CorvanaReporter.modMain::GetPropertyValue()"));
  return VariantText(value);
}

QString GetLastLogin(const com::Object& user) {
  try {
    QVariant value;
    return tryGetProperty(user, QStringLiteral("LastLogin"), value, PropertyRead::Typed) == platform::S_OK ? VariantText(value) : QString();
  } catch (const com::Error&) {
    return QString();
  }
}

bool SidStringToAccountName(const QString& server, QString& accountName, const QString& sidText) {
  // Skipping four characters removes "S-1-". S-1-5-21-1-2-3-500 leaves six pieces: 5 is the
  // authority and the other five are the sub-authorities. The count and range checks come before
  // the test for NetX, so they throw even when there is no control.
  const QStringList pieces = sidText.mid(4).split(QLatin1Char('-'));
  if (pieces.size() - 1 > 8) throw com::Error::with(kSubscriptOutOfRange, QStringLiteral("Subscript out of range"));
  const qint32 authority = qint32(leadingNumber(pieces.first()));
  QVariantList args{server, accountName, authority, qint32(pieces.size() - 1)};
  // Eight numbers are passed whatever the SID holds, with zeros after the last real one; the count
  // sent before them tells how many are real. Going through quint32 keeps the 32-bit pattern in a
  // signed argument, so 4294967295 is passed as -1.
  for (qsizetype i = 1; i <= 8; ++i) args << qint32(quint32(i < pieces.size() ? leadingNumber(pieces.at(i)) : 0));
  const com::Object& netx = engine().NetX;
  if (!netx) return false;
  if (!netx.call(QStringLiteral("GetNameFromSid"), args).toBool()) return false;
  accountName = args.at(1).toString();
  return true;
}

QString ResolveSidName(const QString& text) {
  QString name;
  if (text.startsWith(QLatin1String("S-1")) && SidStringToAccountName(engine().settings.MachineName, name, text)) return name;
  return text;
}

void GetSortedMemberNames(const com::Object& members, QStringList& names, bool resolve) {
  names.clear();
  std::vector<com::Object> objects;
  try {
    if (auto* list = qobject_cast<platform::adsi::AdsMembers*>(members.qobject())) {
      for (const QString& path : list->paths()) {
        com::Object member;
        // The status is not looked at: the object is stored either way, so the list keeps one
        // entry for each path, bound or not.
        platform::adsi::TryGetObject(path, member);
        objects.push_back(member);
      }
    } else {
      for (const QVariant& v : members.call(QStringLiteral("NewEnum")).toList()) objects.push_back(v.value<com::Object>());
    }
  } catch (const com::Error&) {
    // names was cleared on entry, so a failed enumeration hands back an empty list and not the
    // caller's old content.
    return;
  }
  QStringList found;
  for (const com::Object& member : objects) {
    QString name;
    try {
      name = resolve ? ResolveSidName(GetPropertyValue(member, QStringLiteral("name"), 0))
                     : member.get(QStringLiteral("Name")).toString().remove(QLatin1Char('$'));
    } catch (const com::Error&) {
      name.clear();
    }
    found << name;
  }
  // The exchange sort: each position against every later one, swapped when
  // the earlier name is greater.
  QStringList keys;
  // The upper-cased keys run parallel to found, so both lists must be swapped together. Members
  // with equal keys may change places: b, B, a ends as a, B, b, because the first swap moves b
  // behind B.
  for (const QString& name : found) keys << name.toUpper();
  for (qsizetype i = 0; i + 1 < found.size(); ++i)
    for (qsizetype j = i + 1; j < found.size(); ++j)
      if (keys.at(i) > keys.at(j)) {
        keys.swapItemsAt(i, j);
        found.swapItemsAt(i, j);
      }
  names = found;
}

// Active Directory keeps primary membership on the account, as primaryGroupID, and not in the
// group's member list. The first search therefore reads the group's token and the second finds the
// accounts that carry it.
std::optional<QStringList> GetPrimaryGroupMembers(const com::Object& group) {
  try {
    platform::ado::SearchPreferences prefs;
    prefs.pageSize = 100;
    prefs.sizeLimit = 3000;
    QStringList columns;
    std::vector<QVariantList> rows;
    const QString groupPath = group.get(QStringLiteral("ADsPath")).toString();
    if (!search(QStringLiteral("<") + groupPath + QStringLiteral(">;(objectclass=Group);distinguishedname,ADsPath,primaryGroupToken;subtree"), prefs,
                columns, rows))
      return std::nullopt;
    const qint32 token = rows.empty() ? 0 : field(columns, rows.front(), QStringLiteral("PrimaryGroupToken")).toInt();
    const ReportSettings& s = engine().settings;
    // search appends to rows but replaces columns. Without this clear the group's own row would be
    // read as a member, under the wrong columns.
    rows.clear();
    if (!search(QStringLiteral("<LDAP://") + s.MachineName.mid(2) + QLatin1Char('/') + s.DomainDistinguishedName +
                    QStringLiteral(">;(&(|(&(objectClass=user)(objectCategory=person))(objectClass=computer))(primaryGroupID=") +
                    QString::number(token) + QStringLiteral("));cn,adsPath;subtree"),
                prefs, columns, rows))
      return std::nullopt;
    QStringList members;
    // Rows whose cn ends in "$" are left out. A missing column makes field throw, and the whole
    // result is then nothing, not a partial list.
    for (const QVariantList& row : rows)
      if (!field(columns, row, QStringLiteral("cn")).toString().endsWith(QLatin1Char('$')))
        members << field(columns, row, QStringLiteral("ADsPath")).toString();
    return members;
  } catch (const com::Error&) {
    return std::nullopt;
  }
}

std::optional<QStringList> GetLogonHoursRanges(const QString& accountName) {
  static const char* const kDays[] = {"Sun ", "Mon ", "Tue ", "Wed ", "Thu ", "Fri ", "Sat "};
  try {
    // The map holds one bit per hour: 7 days of 3 bytes make 21. It starts zeroed, so without NetX
    // no bit is set and no run is produced.
    QVariantList args{engine().settings.MachineName, accountName, QByteArray(21, '\0')};
    if (const com::Object& netx = engine().NetX) netx.call(QStringLiteral("GetLogonHours"), args);
    QByteArray map = args.at(2).toByteArray();
    // Forces the length the loop relies on: its highest index is 6 * 3 + 23 / 8 = 20.
    map.resize(21, '\0');
    QStringList ranges;
    for (int day = 0; day < 7; ++day) {
      int start = -1;
      // Hour 24 is never on, which closes a run still open at midnight; a full day gives "0-24".
      // With bits 8 to 16 set, start becomes 8 and hour 17 ends the run as "8-17". For Monday at
      // 10 the bit is number 2 of byte 1 * 3 + 1 = 4. Runs do not cross into the next day.
      for (int hour = 0; hour <= 24; ++hour) {
        const bool on = hour < 24 && (uchar(map.at(day * 3 + hour / 8)) >> (hour % 8)) & 1;
        if (on && start < 0) start = hour;
        if (!on && start >= 0) {
          ranges << QLatin1String(kDays[day]) + QString::number(start) + QLatin1Char('-') + QString::number(hour);
          start = -1;
        }
      }
    }
    return ranges;
  } catch (const com::Error&) {
    return std::nullopt;
  }
}

QStringList GetLoginWorkstations(const com::Object& user) {
  QStringList out;
  QVariant value;
  try {
    if (const platform::HRESULT hr = tryGetProperty(user, QStringLiteral("LoginWorkstations"), value, PropertyRead::Typed); hr != platform::S_OK) {
      // Only a property that is not set means no restriction. Other failures return an empty list,
      // so callers can tell the two apart.
      if (hr == platform::E_ADS_PROPERTY_NOT_FOUND) out << QStringLiteral("All Workstations/Servers");
      return out;
    }
  } catch (const com::Error&) {
    return out;
  }
  // The value may be an array or a single item; the single item is added as it is, and the limit
  // of eight applies to arrays.
  if (com::kindOf(value) == com::Kind::List) {
    const QVariantList list = value.toList();
    for (qsizetype i = 0; i < qMin<qsizetype>(8, list.size()); ++i) out << list.at(i).toString();
  } else {
    out << value.toString();
  }
  return out;
}

}  // namespace reporter::modMain
