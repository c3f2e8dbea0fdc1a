// The picker window "Select Organizational Unit...": a tree of the domain's
// containers and organizational units, loaded a level at a time as nodes
// open and thrown away again as they close; OK hands back the chosen node.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

class frmMain : public QDialog {
  Q_OBJECT

public:
  explicit frmMain(QWidget* parent = nullptr);
  ~frmMain() override;   // the window's unloading: Dirbridge is released

  QTreeWidget* tvMain;
  QPushButton* cmdOK;
  QPushButton* Command1;   // Cancel
  QLabel* Label1;
  QTimer* tmrMain;

  void tmrMain_Timer();
  void cmdOK_Click();
  void Command1_Click();
  // Builds the domain node from the shared domain controller and opens it.
  void InitializeOUTree(const QString& CurrentDomainName);
  void tvMain_Expand(QTreeWidgetItem* Node);
  void tvMain_Collapse(QTreeWidgetItem* Node);
  void tvMain_NodeClick(QTreeWidgetItem* Node);

  // A node's key (its ADsPath, or "DUMMY_" + its parent's key for a placeholder).
  static QString keyOf(const QTreeWidgetItem* node);
  QTreeWidgetItem* nodeOf(const QString& key) const;

protected:
  void keyPressEvent(QKeyEvent* event) override;

private:
  QTreeWidgetItem* addNode(QTreeWidgetItem* parent, const QString& key, const QString& text, const QString& image, bool sorted);
  void addPlaceholder(QTreeWidgetItem* parent, const QString& image, bool visible);
  void unload(const QString& name, const QString& path);
};
