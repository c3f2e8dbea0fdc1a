/*
 * Shows a modal window naming the container and waits for it to close; the out fields of the
 * record are not touched.
 */
#include "platform/outside/gpobrowser.h"

#include "platform/ui/ui.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

namespace platform::outside {

HRESULT BrowseForGPO(GPOBROWSEINFO& info) {
  // Checked first, so a rejected record opens no window.
  if (info.dwSize != 44) return E_INVALIDARG;
  QDialog window;
  window.setObjectName(QStringLiteral("GroupPolicyBrowser"));
  window.setWindowTitle(info.lpTitle);
  auto* where = new QLabel(QStringLiteral("Group policy objects linked to:\n") +
                               (info.lpInitialDSPath.isEmpty() ? QStringLiteral("(the domain)") : info.lpInitialDSPath),
                           &window);
  where->setObjectName(QStringLiteral("lblContainer"));
  where->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &window);
  // A Close button has the reject role, so pressing it emits rejected; this connection is what
  // makes it end the dialog.
  QObject::connect(buttons, &QDialogButtonBox::rejected, &window, &QDialog::reject);
  auto* layout = new QVBoxLayout(&window);
  layout->addWidget(where);
  layout->addWidget(buttons);
  ui::exec(window);
  return S_OK;
}

}  // namespace platform::outside
