// The splash window of the start-up, which runs the slow start-up work while
// it shows its progress, and, later, the About box (IsAboutForm).
#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

class frmStartup : public QDialog {
  Q_OBJECT

public:
  explicit frmStartup(bool isAboutForm = false, QWidget* parent = nullptr);

  const bool IsAboutForm;

  // The three start-up steps (administrative rights when the setting asks
  // for them, the wizard add-on search, the domain list and first list),
  // 100 ms apart; closes the window at the end.
  void StartupInitialization();

  QProgressBar* prgInspector;
  QLabel* lblProgress;
  QLabel* lblVersion;
  QLabel* lblStartupInfo0;   // "lblStartupInfo(0)": the user
  QLabel* lblStartupInfo1;   // "lblStartupInfo(1)": the computer
  QPushButton* cmdClose;

protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

private:
  void SearchForWizards();
  void VerifyAdminRights();
  void BuildStartupDomainList();
  void ShowStartupInfo();
  QString GetStartupUserName() const;
  void step();
  void setProgress(const QString& text);
};
