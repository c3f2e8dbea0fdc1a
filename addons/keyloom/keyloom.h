// Keyloom, the console's wizard add-on for SIDs: the class the console finds
// by its ProgID, whose menu text it lists and whose InitAddOn opens the
// add-on's window on the console's view, domain and selected object.
#pragma once

#include <QObject>
#include <QString>

namespace keyloom {

inline constexpr const char* kTypeLibId = "{F9233440-1C74-40A9-8C40-34A8790C38D6}";
inline constexpr const char* kClsid = "{F9233442-1C74-40A9-8C40-34A8790C38D6}";
inline constexpr const char* kProgId = "CorvanaAddOn.Keyloom";
// The add-on's name: its menu text, its window's caption and the title of its messages.
inline const QString kTitle = QStringLiteral("Brightmoor Software's Keyloom");

}  // namespace keyloom

class frmKeyloom;

// _Keyloom.
class Keyloom : public QObject {
  Q_OBJECT
  Q_CLASSINFO("CLSID", "{F9233442-1C74-40A9-8C40-34A8790C38D6}")
  Q_CLASSINFO("ProgID", "CorvanaAddOn.Keyloom")
  Q_CLASSINFO("Description", "Corvana Keyloom")
  Q_CLASSINFO("TypeLib", "{F9233440-1C74-40A9-8C40-34A8790C38D6}")
  Q_CLASSINFO("TypeLibVersion", "2.0")
  Q_CLASSINFO("TypeLibName", "CorvanaAddOn")

public:
  Q_INVOKABLE QString GetMenuName();
  // Opens the window and returns when the user has closed it. View types 1
  // and 2 put ObjectName into the account field, 4 into the three computer
  // fields; none of the arguments is written back.
  Q_INVOKABLE void InitAddOn(qint32& ObjectTypeBeingViewed, QString& DomainName, QString& ObjectName);

private:
  // The domain's computers into the window's three computer lists, in the
  // directory's order, the first of each chosen; silent when the domain
  // cannot be listed.
  void FillComputerLists(frmKeyloom& window, const QString& DomainName);
};
