/*
 * Turns the text of a SID into the numbers the Lanbridge name look-up takes, and publishes a
 * printer share through a COM print queue object. The two functions share no state. The first
 * refuses malformed text before it calls the control; the second runs its COM steps in a fixed
 * order, collects a failure instead of stopping at it, and ends in one message box.
 */
#include "console/directory/sidtext.h"

#include "console/core/ostests.h"
#include "console/directory/outsidecalls.h"

#include "common/didovov.h"
#include "platform/com/automation.h"
#include "platform/com/error.h"
#include "platform/ui/ui.h"

namespace com = platform::com;
namespace ui = platform::ui;

namespace modMain {

bool SidStringToAccountName(const QString& server, QString& account, const QString& sid) {
  if (!sid.startsWith(QLatin1String("S-1-"))) return false;
  const QStringList pieces = sid.mid(4).split(QLatin1Char('-'));
  // The pieces are the authority and one to eight sub-authorities. "S-1-5-32-544" leaves "5", "32"
  // and "544": authority 5, a count of 2 and subs starting 32, 544.
  if (pieces.size() < 2 || pieces.size() > 9) return false;
  bool ok = false;
  const qint64 authority = pieces.front().toLongLong(&ok);
  if (!ok || authority < 0 || authority > std::numeric_limits<qint32>::max()) return false;
  qint32 subs[8] = {};
  for (qsizetype i = 1; i < pieces.size(); ++i) {
    const quint32 value = pieces.at(i).toUInt(&ok);
    if (!ok) return false;
    // 4294967295, for example, is passed as -1.
    subs[i - 1] = qint32(value);   // the top bit set: the negative number with the same 32 bits
  }
  return lanbridge::GetNameFromSid(server, account, qint32(authority), qint32(pieces.size() - 1), subs);
}

void PublishPrinter(const QString& uncName, const QString& containerPath) {
  if (!IsRemoteMachineWin2000OrLater(Didovov::FindCompName())) {
    ui::MsgBox(QStringLiteral("You can only publish a printer when Corvana is running on Microsoft Windows 2000 or later."),
               ui::vbExclamation);
    return;
  }
  platform::HRESULT error = platform::S_OK;
  com::Object queue;
  // A step that throws doesn't stop the later ones, and a later success doesn't clear error. The
  // message below therefore follows the last step that failed.
  const auto step = [&](auto&& body) {
    try {
      body();
    } catch (const com::Error& e) {
      error = e.number;
    }
  };
  step([&] { queue = com::CreateObject(QStringLiteral("OlePrn.DSPrintQueue.1")); });
  step([&] { queue.put(QStringLiteral("UNCName"), uncName); });
  step([&] { queue.put(QStringLiteral("Container"), containerPath); });
  step([&] { queue.call(QStringLiteral("Publish"), {2}); });
  if (error == qint32(0x8007007C))
    ui::MsgBox(QStringLiteral("You cannot publish a printer from a machine running Windows 2000 or later."),
               ui::vbExclamation);
  else if (error != platform::S_OK)
    ui::MsgBox(QStringLiteral("The printer could not be published.  Possible reasons include:  an invalid UNC path, "
                              "insufficient access rights in Active Directory, or the printer may not currently be "
                              "on the network."),
               ui::vbExclamation);
  else
    ui::MsgBox(QStringLiteral("The printer was published successfully."), ui::vbInformation);
}

}  // namespace modMain
