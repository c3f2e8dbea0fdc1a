// frmADPrinter: the directory sheet of a published printer (class
// printQueue): its name in the directory, printer and server names, UNC
// path, location, model, description, speed, resolution, the colour,
// stapling and double-sided flags, and the manager tab ("managedBy"). The
// console only edits printers that are published already.
#pragma once

#include "console/ad-editors/adsheet.h"

class QCheckBox;
class QLineEdit;

class frmADPrinter : public ADSheet {
  Q_OBJECT

public:
  explicit frmADPrinter(SheetContext context, QWidget* parent = nullptr);

  // NewPrinter is always false. False, without a message, when the entry
  // cannot be bound as a print queue.
  bool InitForm(const QString& PrinterAdsPath, bool NewPrinter);
  void InitializeGeneral();
  // Queues the General tab; commits nothing.
  void SetGeneral();

  QLineEdit* txtAdName = nullptr;
  QLineEdit* txtPrinterName = nullptr;
  QLineEdit* txtComputerName = nullptr;
  QLineEdit* txtDNSComputerName = nullptr;
  QLineEdit* txtUNCname = nullptr;
  QLineEdit* txtLocation = nullptr;
  QLineEdit* txtModel = nullptr;
  QLineEdit* txtDescription = nullptr;
  QCheckBox* chkColor = nullptr;
  QCheckBox* chkStaple = nullptr;
  QCheckBox* chkDoubleSided = nullptr;
  QLineEdit* txtPrtSpeed = nullptr;
  QLineEdit* txtMaxResolution = nullptr;

protected:
  QString adNameText() const override;
  bool validate() override;
  void writeFields() override { SetGeneral(); }

private:
  // True when the box is empty or holds a whole number; else says message.
  bool wholeNumberOrEmpty(QLineEdit* box, const char* message);
};
