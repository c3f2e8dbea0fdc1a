// Steps the console tests take on the main window as the user, or the
// domain chooser, takes them. Shared by the test folders that drive the
// window (main-window, accounts).
#pragma once

#include <QString>

class ConsoleContext;
class frmMain;
struct ListItem;

namespace test {

// Chooses the domain entry whose text before " (" is name, as clicking it
// does; a test failure when there is none.
void chooseDomain(frmMain& window, const QString& name);
// Chooses the category entry of that text, as clicking it does; a test
// failure when there is none.
void chooseCategory(frmMain& window, const QString& text);
// Makes entry the main window's only domain entry and its domain current, of
// the given type (a directory domain with its DN), as choosing it does.
void useDomain(ConsoleContext& context, const QString& entry, qint32 type, const QString& dn = QString());
// The first item of the main window's list with that text, or nullptr.
const ListItem* listed(frmMain& window, const QString& text);

}  // namespace test
