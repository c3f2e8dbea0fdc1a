// The object list's own events: a click tells about the clicked object or
// adapts the toolbar, a column click sorts, a double click runs the object's
// main command.
#include "console/main-window/frmmain.h"

#include "console/core/consolecontext.h"
#include "console/directory/domainlookup.h"
#include "console/main-window/imagelists.h"
#include "platform/com/automation.h"
#include "platform/com/error.h"
#include "platform/shell/shell.h"
#include "platform/ui/ui.h"

#include <QAction>

namespace com = platform::com;
namespace ui = platform::ui;

void frmMain::lstViewNet_Click() {
  ShowMainHourglass();
  DoEvents();
  // In the unit view every click, on a row or beside them, tells the unit commands what is selected now.
  if (ViewType == 256) {
    OrgUnitPopupOnTreeview = false;
    SetOrgUnitMenuState();
  }
  try {
    const QString text = GetSelectedItemText();
    if (text.isEmpty()) throw com::Error::of(platform::E_FAIL);  // nothing selected ends the click
    switch (ViewType) {
      case 1: {
        QString fullName, description;
        netx::GetFullNameDesc(NetX, modMain::GetCurrentDomainPDC(), text, fullName, description);
        SetStatusText(console().settings.UserStatusBarInfo != 0 ? fullName : description, false);
        break;
      }
      case 2:
        SetStatusText(com::GetObject(GetSelectedItemKey()).get("Description").toString(), false);
        break;
      case 8:
        if (GetSelectedItemIcon() == ObjectKind::compview95) DisableNTToolbar();
        else EnableNTToolbar();
        [[fallthrough]];
      case 4:
        if (QAction* connect = menuItem(QStringLiteral("mnuFileConnect")))
          connect->setText(QStringLiteral("Browse To \\\\") + text);
        break;
      case 16:
        ShowComputerAccountRole();
        break;
      default:
        break;
    }
  } catch (const com::Error&) {
    // A click while nothing is selected, or a group that cannot be bound: no message.
  }
  DoEvents();
  HideMainHourglass();
}

void frmMain::lstViewNet_ColumnClick(int column) {
  lstViewNetItems->setSortKey(column - 1);
  lstViewNetItems->setSortOrder(lstViewNetItems->sortOrder() == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder);
  lstViewNetItems->setSorted(true);
  showSortIndicator();
}

void frmMain::lstViewNet_DblClick() {
  const QString S = GetSelectedItemText();
  if (S.isEmpty()) return;
  switch (ViewType) {
    case 4:
    case 8:
      SetStatusText(QStringLiteral("Attempting to browse to computer \\\\") + S + QStringLiteral("..."), false);
      if (!openAtComputer(S))
        ui::MsgBox(QStringLiteral("Could not establish a connection to computer \\\\") + S, ui::vbExclamation,
                   QStringLiteral("Could not connect..."));
      SetStatusText(QString(), false);
      return;
    case 2: EditNTGroup(); return;
    case 1: mnuUserProps_Click(); return;
    case 32: mnuEditContact_Click(); return;
    case 64: mnuEditFileShare_Click(); return;
    case 128: mnuEditPrinter_Click(); return;
    case 256: break;
    default: return;
  }
  switch (GetSelectedItemIcon()) {
    case ObjectKind::contact: mnuEditContact_Click(); break;
    case ObjectKind::fileshare: mnuEditFileShare_Click(); break;
    case ObjectKind::local:
    case ObjectKind::global:
    case ObjectKind::universal: mnuEditGroup_Click(); break;
    case ObjectKind::printer: mnuEditPrinter_Click(); break;
    case ObjectKind::user: mnuUserProps_Click(); break;
    case ObjectKind::compaccount: mnuEditComputerAD_Click(); break;
    case ObjectKind::orgunit:
    case ObjectKind::container: {
      const QString key = GetSelectedItemKey();
      tvMain_Expand(LastContainerOpened);
      tvMain_NodeClick(key);
      break;
    }
    default: break;
  }
}
