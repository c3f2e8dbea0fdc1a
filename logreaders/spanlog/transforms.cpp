// The record rewrites of the Spanlog reader and the render-context set-up.
#include "logreaders/spanlog/elwrapper2.h"

#include "platform/com/error.h"

#include <array>

namespace {

namespace com = platform::com;

constexpr qint16 kTrue = -1;
// FixGUIDs handles a text with 251 tokens; a 252nd makes it return the whole text unchanged.
constexpr int kMaxGuidTokens = 251;
// Upper limit, in QString characters, for the joined task, keyword and opcode text.
constexpr qsizetype kMaxTask = 253;
// The permutation of every full group of five, and the check digit's modulus.
constexpr int kGroupOrder[5] = {2, 0, 4, 1, 3};
constexpr int kCheckModulus = 10;

// The ten render paths and the five user element names, kept scrambled.
const char* const kRenderPaths[10] = {
    "569D466656D534977574304F52676641253676465D49F65626D5349775723FE4576764655",
    "56D6E1064247F2459667666F02F75626D5349775723FE4576764650",
    "C66756C5F64626D5349775723FE4576764652",
    "3724F6776779B5F64626D5349775723FE4576764657",
    "B63741F65626D5349775723FE4576764653",
    "94444676E556F74626D5349775723FE4576764653",
    "4497462553075247F9942767765335F65626D5349775723FE4576764655",
    "27455677760D3FF64626D5349775723FE4576764658",
    "564666F3F0F74626D5349775723FE4576764656",
    "4449246676F325465676E556F74626D5349775723FE4576764653",
};
// Rendered in this order into u[0] to u[4]: name and domain of the first pair, name and domain of
// the second, then a value that is used whole.
const char* const kUserElements[5] = {
    "D576265DE126467753455576677241765326D51DE664450B411674624F41167467445E6664725FE4576764651",
    "D557D266641E9E166666DF445476677241765326D51DE664450B411674624F41167467445E6664725FE4576764654",
    "7D552666D12E5477653534576666A235775326D51DE664450B411674624F41167467445E6664725FE4576764659",
    "D572D5166466EE19D66664F434576666A235775326D51DE664450B411674624F41167467445E6664725FE4576764652",
    "D577262553775326D51DE664450B411674624F41167467445E6664725FE4576764652",
};

// ResolveMemberSid touches descriptions of these event numbers alone.
const qint32 kMemberEvents[] = {632, 633, 636, 637, 650, 651, 655, 656, 660, 661, 665, 666};

// A lone "-" is how a record marks a value it does not have.
bool present(const QString& s) { return !s.isEmpty() && s != QLatin1String("-"); }

// Knows upper-case digits only; any other character counts as 0 and raises no error.
int hexDigit(QChar c) {
  const ushort u = c.unicode();
  if (u >= '0' && u <= '9') return u - '0';
  if (u >= 'A' && u <= 'F') return u - 'A' + 10;
  return 0;
}

}  // namespace

// Splits off the last character as check digit, reverses the rest, restores the order within
// groups of five and reads the result as pairs of hex digits. For example "141" has check digit 1
// and reverses to "41"; the character codes 52 and 49 add up to 101, whose last digit is 1, and
// hex 41 gives "A".
QString ELWrapper2::UnscrambleText(const QString& stored) {
  if (stored.isEmpty()) return QString();
  QString body = stored.left(stored.size() - 1);
  std::reverse(body.begin(), body.end());
  int sum = 0;
  for (QChar c : body) sum += c.unicode();
  // A mismatch gives an empty string, the same result as for empty input, so callers cannot tell
  // the two apart.
  if (QString::number(sum % kCheckModulus) != stored.right(1)) return QString();
  QString hex;
  for (qsizetype i = 0; i < body.size(); i += 5) {
    // A full group "abcde" becomes "caebd"; a shorter group at the end is copied as it stands.
    if (i + 5 <= body.size())
      for (int k = 0; k < 5; ++k) hex += body[i + kGroupOrder[k]];
    else
      hex += body.mid(i);
  }
  QString out;
  for (qsizetype i = 0; i < hex.size(); i += 2) {
    // An odd digit left at the end is paired with itself, so a lone 4 is read as hex 44.
    const QChar hi = hex[i], lo = i + 1 < hex.size() ? hex[i + 1] : hex[i];
    out += QChar(ushort(hexDigit(hi) * 16 + hexDigit(lo)));
  }
  return out;
}

// Passes the paths in table order. One that failed its check would still take its place as an
// empty string, so the others would not shift.
bool ELWrapper2::initRenderContext() {
  QVariantList paths;
  for (const char* p : kRenderPaths) paths << UnscrambleText(QString::fromLatin1(p));
  return channel_.call(QStringLiteral("InitRC"), paths).toBool();
}

// Takes the first source that has a value: the whole name, then one of the two pairs, then the
// text already there. Only the name of a pair is tested, so an empty or "-" domain still appears
// before the backslash.
QString ELWrapper2::BuildUserFromElements(const QString& current, const QString& u3, const QString& u4, const QString& u1,
                                          const QString& u2, const QString& u5, qint32 eventId) {
  if (present(u5)) return u5;
  // With both names present the event number decides: 4624 to 4648 inclusive take the first pair,
  // others the second.
  if (present(u1) && present(u3)) return eventId >= 4624 && eventId <= 4648 ? u2 + QLatin1Char('\\') + u1 : u4 + QLatin1Char('\\') + u3;
  if (present(u1)) return u2 + QLatin1Char('\\') + u1;
  if (present(u3)) return u4 + QLatin1Char('\\') + u3;
  return current;
}

QDateTime ELWrapper2::ParseReaderDateTime(const QString& text) {
  const QStringList parts = text.split(QLatin1Char('_'));
  int n[6] = {};
  for (int i = 0; i < 6; ++i) {
    bool ok = false;
    // A missing part is read as an empty string and fails here like any other non-number, as does
    // a value beyond 16 bits. Parts after the sixth are ignored.
    const int v = parts.value(i).toShort(&ok);
    if (!ok) throw com::Error::of(platform::DISP_E_TYPEMISMATCH, QStringLiteral("Spanlog"));
    n[i] = v;
  }
  const QDate date(n[2], n[0], n[1]);
  if (!date.isValid()) throw com::Error::of(platform::DISP_E_TYPEMISMATCH, QStringLiteral("Spanlog"));
  // The time is added as seconds from midnight, so its fields are not range-checked: hour 25 moves
  // on to 1 o'clock the next day.
  return QDateTime(date, QTime(0, 0)).addSecs(qint64(n[3]) * 3600).addSecs(qint64(n[4]) * 60).addSecs(n[5]);
}

// Breaks the SID text into the numbers the lookup expects. "S-1-5-32-544" loses its first four
// characters and becomes authority 5, a count of 2, then 32 and 544 followed by six zeros.
// Malformed text and lookup errors both return false.
bool ELWrapper2::SidStringToName(const QString& server, QString& accountName, const QString& sidText) {
  try {
    const QString rest = sidText.mid(4);
    if (!rest.contains(QLatin1Char('-'))) return false;
    const QStringList parts = rest.split(QLatin1Char('-'));
    bool ok = false;
    const qint32 authority = parts[0].toInt(&ok);
    // The call has exactly eight places for the numbers after the authority.
    if (!ok || parts.size() - 1 > 8) return false;
    QVariantList args{server, accountName, authority, qint32(parts.size() - 1)};
    for (int i = 1; i <= 8; ++i) {
      const quint64 v = i < parts.size() ? parts[i].toULongLong(&ok) : 0;
      if (i < parts.size() && (!ok || v > 0xFFFFFFFFULL)) return false;
      // The argument is a signed 32-bit number, so the bits are carried over unchanged: 4294967295
      // is sent as -1.
      args << qint32(quint32(v));
    }
    if (!lanbridge_.call(QStringLiteral("GetNameFromSid"), args).toBool()) return false;
    accountName = args.value(1).toString();
    return true;
  } catch (const com::Error&) {
    return false;
  }
}

// Fills in a member name the event left as "-". In "Member Name: - Member ID: %{S-1-5-32-544}" the
// SID between the braces is looked up and the account found takes the place of the dash.
QString ELWrapper2::ResolveMemberSid(const QString& description, qint32 eventId, const QString& computer) {
  if (std::find(std::begin(kMemberEvents), std::end(kMemberEvents), eventId) == std::end(kMemberEvents)) return description;
  const qsizetype name = description.indexOf(QLatin1String("Member Name:"), 0, Qt::CaseInsensitive);
  const qsizetype id = description.indexOf(QLatin1String("Member ID:"), 0, Qt::CaseInsensitive);
  // The first label is 12 characters long, so this asks for at least two more before the second
  // label, enough for a space and the dash.
  if (name < 0 || id < 0 || id < name + 14) return description;
  // The dash is searched for between the two labels only, since the SID itself is full of dashes.
  const QString segment = description.mid(name, id - name);
  const qsizetype dash = segment.indexOf(QLatin1Char('-'));
  if (dash < 0) return description;
  const qsizetype open = description.indexOf(QLatin1Char('{'), id), close = description.indexOf(QLatin1Char('}'), id);
  if (open < 0 || close < 0 || close < open) return description;
  const QString sid = description.mid(open + 1, close - open - 1);
  QString account;
  // Asks with an empty server name first and turns to the computer that logged the event only if
  // that fails.
  if (!SidStringToName(QString(), account, sid) && !SidStringToName(QStringLiteral("\\\\") + computer, account, sid)) return description;
  QString out = description;
  out.replace(name + dash, 1, account);
  return out;
}

// Collects the tokens, takes known names from the cache, asks the directory helper for the rest in
// one batch, and replaces the tokens at the end. Until then the text is untouched, so each early
// return and each automation error can hand back the original.
QString ELWrapper2::FixGUIDs(const QString& DescriptionToFix, const QString& DCToQuery) {
  try {
    std::vector<std::pair<QString, QString>> tokens;
    for (qsizetype from = 0;;) {
      const qsizetype open = DescriptionToFix.indexOf(QLatin1String("%{"), from);
      const qsizetype close = open < 0 ? -1 : DescriptionToFix.indexOf(QLatin1Char('}'), open + 2);
      // An opening without its closing brace ends the scan; tokens found before it are still
      // handled.
      if (open < 0 || close < 0) break;
      if (int(tokens.size()) == kMaxGuidTokens) return DescriptionToFix;
      tokens.push_back({DescriptionToFix.mid(open + 2, close - open - 2), QString()});
      from = close + 1;
    }
    if (tokens.empty()) return DescriptionToFix;
    bool allNamed = true;
    for (auto& [guid, name] : tokens) {
      // Entries start at 1. The comparison is by exact spelling, so the same GUID in another case
      // is looked up again.
      for (qsizetype i = 1; i <= guidFill_; ++i)
        if (guidNames_[size_t(i)].first == guid) {
          name = guidNames_[size_t(i)].second;
          break;
        }
      if (name.isEmpty()) allNamed = false;
    }
    if (!allNamed) {
      if (!dirbridge_) return DescriptionToFix;
      // The order matters: clear what an earlier call left, add the unknown GUIDs, convert them in
      // one go, then fetch the names by their position in the batch.
      dirbridge_.call(QStringLiteral("ClearGuidsForConversion"));
      for (const auto& [guid, name] : tokens)
        if (name.isEmpty()) dirbridge_.call(QStringLiteral("AddGuidsForConversion"), QVariantList{guid});
      dirbridge_.call(QStringLiteral("ConvertGuids"), QVariantList{DCToQuery});
      qint32 index = 0;
      for (auto& [guid, name] : tokens) {
        // Skips the same tokens the adding loop skipped, which keeps index in step with the batch.
        // Filling in a name does not affect the test for later tokens, even for a repeated GUID.
        if (!name.isEmpty()) continue;
        name = dirbridge_.call(QStringLiteral("RetrieveConvertedGuid"), QVariantList{index++}).toString();
        // Doubles a full cache: 2000 used entries in 2001 slots grow to 4001 slots. With nothing
        // used and one slot the result is again one slot, which the next test catches.
        if (guidFill_ == qsizetype(guidNames_.size()) - 1) guidNames_.resize(size_t(2 * guidFill_ + 1));
        if (guidFill_ >= qsizetype(guidNames_.size()) - 1) return DescriptionToFix;   // no log open: no room
        guidNames_[size_t(++guidFill_)] = {guid, name};
      }
    }
    QString out = DescriptionToFix;
    // Each replacement covers all places with that spelling, so a repeated token finds nothing
    // left to replace.
    for (const auto& [guid, name] : tokens) out.replace(QStringLiteral("%{") + guid + QLatin1Char('}'), name);
    return out;
  } catch (const com::Error&) {
    return DescriptionToFix;
  }
}

// Reads one record from the channel reader and then rewrites it in a fixed order: description,
// level text, task text, account. The rewrites use the settings copied by readChannelSettings(),
// so no property is read per record.
QVariant ELWrapper2::ViewNextLogRecordXML(QString& XMLText, QString& DateTime, QString& Source, qint32& Level, qint32& KeywordsHi,
                                          qint32& KeywordsLo, qint32& Opcode, QString& LevelText, QString& KeywordText, QString& OpcodeText,
                                          QString& Task, qint32& EventID, QString& AccountInfo, QString& Computer, QString& Description) {
  // The five names come out the same at every call: they are unscrambled once.
  static const std::array<QString, 5> user = [] {
    std::array<QString, 5> names;
    for (int i = 0; i < 5; ++i) names[size_t(i)] = UnscrambleText(QString::fromLatin1(kUserElements[i]));
    return names;
  }();
  // The list must follow the reader's argument order, since the values are taken back by position
  // below.
  QVariantList a{XMLText, DateTime, Source, Level, KeywordsHi, KeywordsLo, Opcode, LevelText, KeywordText, OpcodeText, Task, EventID, AccountInfo, Computer, Description};
  const QVariant result = channel_.call(QStringLiteral("ViewNextLogRecordXML"), a);
  XMLText = a[0].toString(); DateTime = a[1].toString(); Source = a[2].toString(); Level = a[3].toInt(); KeywordsHi = a[4].toInt();
  KeywordsLo = a[5].toInt(); Opcode = a[6].toInt(); LevelText = a[7].toString(); KeywordText = a[8].toString(); OpcodeText = a[9].toString();
  Task = a[10].toString(); EventID = a[11].toInt(); AccountInfo = a[12].toString(); Computer = a[13].toString(); Description = a[14].toString();
  if (!result.toBool()) return QVariant::fromValue(qint16(0));
  const QString& channelName = channelSettings_.name;
  // A saved file in the older format, read without description lookup, arrives as bare XML
  // elements instead of a message text.
  const bool classicText = channelSettings_.readingBackup && isEVTX_ != kTrue && !channelSettings_.lookupDescription;
  if (classicText) {
    // Cuts off the binary part and what follows it, then turns "<Data>a</Data><Data>b</Data>" into
    // "a; b; ".
    const qsizetype binary = Description.indexOf(QLatin1String("<Binary>"), 0, Qt::CaseInsensitive);
    if (binary >= 0) Description.truncate(binary);
    Description.remove(QLatin1String("<Event>")).remove(QLatin1String("<EventData>")).remove(QLatin1String("<Data>"));
    Description.replace(QLatin1String("</Data>"), QLatin1String("; "));
  } else {
    if (Task.trimmed() == QLatin1String("Directory Service Access") && win2000_ && isEVTX_ != kTrue) Description = FixGUIDs(Description, Computer);
    if (Task.trimmed() == QLatin1String("Account Management") && win2000_ && isEVTX_ != kTrue) Description = ResolveMemberSid(Description, EventID, Computer);
  }
  const bool security = channelName == QLatin1String("Security");
  if (security && transformAuditSuccessFailure_ == kTrue) {
    // The high keywords arrive as a signed number; as unsigned they can be compared with constants
    // whose top bit is set.
    switch (quint32(KeywordsHi)) {
      case 0x00A00000u: case 0x80200000u: LevelText = QStringLiteral("Success Audit"); break;
      case 0x00900000u: case 0x80100000u: LevelText = QStringLiteral("Failure Audit"); break;
      default: break;
    }
  }
  // On the Security channel the audit transform, when on, suppresses this joining. The result has
  // the form task:keywords:opcode, cut to kMaxTask characters.
  if (isEVTX_ == kTrue && transformKeywordOpcode_ == kTrue && (!security || transformAuditSuccessFailure_ != kTrue))
    Task = (Task.trimmed() + QLatin1Char(':') + KeywordText + QLatin1Char(':') + OpcodeText).left(kMaxTask);
  if (isEVTX_ == kTrue && security && transformUser_ == kTrue) {
    QString u[5];
    for (int i = 0; i < 5; ++i) {
      // The rendered value comes back in the fourth argument. The calls come after the read above,
      // so that they concern the record just fetched.
      QVariantList r{user[size_t(i)], qint32(0), qint32(0), QString()};
      channel_.call(QStringLiteral("RenderEventData"), r);
      u[i] = r[3].toString();
    }
    // The second pair goes first, as the parameter list demands.
    AccountInfo = BuildUserFromElements(AccountInfo, u[2], u[3], u[0], u[1], u[4], EventID);
  }
  return result.toBool() ? QVariant::fromValue(qint16(kTrue)) : QVariant::fromValue(qint16(0));
}

// Uses the reader channelMode() names and brings both answers into the same eight fields. The
// directory and member rewrites then run for either reader.
bool ELWrapper2::ViewNextLogRecord(QString& DateTime, QString& Source, QString& TypeOfEvent, QString& Category, qint32& EventID,
                                   QString& AccountInfo, QString& Computer, QString& Description) {
  bool ok = false;
  if (channelMode()) {
    QString xml, keywordText, opcodeText;
    qint32 level = 0, hi = 0, lo = 0, opcode = 0;
    ok = ViewNextLogRecordXML(xml, DateTime, Source, level, hi, lo, opcode, TypeOfEvent, keywordText, opcodeText, Category, EventID,
                              AccountInfo, Computer, Description).toInt() != 0;
  } else {
    QVariantList a{DateTime, Source, TypeOfEvent, Category, EventID, AccountInfo, Computer, Description};
    ok = classic_.call(QStringLiteral("ViewNextLogRecord"), a).toBool();
    DateTime = a[0].toString(); Source = a[1].toString(); TypeOfEvent = a[2].toString(); Category = a[3].toString();
    EventID = a[4].toInt(); AccountInfo = a[5].toString(); Computer = a[6].toString(); Description = a[7].toString();
  }
  if (!ok) return false;
  // The category has to match apart from outer spaces, so a task text joined with keywords and
  // opcode does not qualify. A description already rewritten in the XML read has no named tokens
  // left and passes through unchanged.
  if (Category.trimmed() == QLatin1String("Directory Service Access") && win2000_) Description = FixGUIDs(Description, Computer);
  if (Category.trimmed() == QLatin1String("Account Management") && win2000_) Description = ResolveMemberSid(Description, EventID, Computer);
  return true;
}
