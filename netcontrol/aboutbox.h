// The control's about box and property page.
#pragma once

#include <QDialog>
#include <QWidget>

namespace lanbridge {

// "About Lanbridge Control": the control's icon, its name and version, and a
// default OK button (objectName "cmdOK").
class LanbridgeAboutBox : public QDialog {
  Q_OBJECT
public:
  explicit LanbridgeAboutBox(QWidget* parent = nullptr);
};

}  // namespace lanbridge

// The control's only property page, "General": it names the control and
// exchanges no data (the control has no properties).
class CLanbridgePropPage : public QWidget {
  Q_OBJECT
  Q_CLASSINFO("ProgID", "LANBRIDGE.LanbridgePropPage.1")
  Q_CLASSINFO("CLSID", "{96359FA4-5610-46AB-BAF8-B6E5922CACD2}")
public:
  explicit CLanbridgePropPage(QWidget* parent = nullptr);
};
