// The state of the main toolbar and of the File operation submenus as plain
// data: what every toolbar procedure reads and writes. The main window binds
// it to its real toolbar and menus (onChange); tests drive it alone.
#pragma once

#include <QHash>
#include <QString>

#include <functional>
#include <vector>

namespace toolbar {

// Raised for a key the toolbar does not have (the collection's "Element not found").
inline constexpr int kElementNotFound = 35601;

struct ButtonState {
  bool visible = true;
  bool enabled = true;
};

class ToolbarState {
public:
  // All 66 buttons, visible and enabled, as the toolbar is built.
  ToolbarState();
  // A toolbar of the given keys only, all visible and enabled.
  explicit ToolbarState(const std::vector<QString>& keys);

  // Look-ups and settings by key; an unknown key raises com::Error
  // kElementNotFound and changes nothing.
  ButtonState button(const QString& key) const;
  void setVisible(const QString& key, bool visible);
  void setEnabled(const QString& key, bool enabled);
  bool has(const QString& key) const { return index_.contains(key); }

  // Makes every button visible (the preference switching to dimming does this first).
  void showAll();

  // Called after every setting with the key and its new state.
  std::function<void(const QString& key, const ButtonState&)> onChange;

private:
  int indexOf(const QString& key) const;
  void changed(int i);

  std::vector<QString> keys_;
  std::vector<ButtonState> states_;
  QHash<QString, int> index_;
};

// The File menu's operation submenus, in the order AdjustToolbar sets them.
struct FileSubmenuDef {
  const char* name;
  const char* caption;
  int viewType;  // the view whose operations it holds (4 and 8 share the first)
};
const std::vector<FileSubmenuDef>& fileSubmenus();

class FileSubmenuState {
public:
  FileSubmenuState();  // all enabled, as built
  bool enabled(const QString& name) const;
  void setEnabled(const QString& name, bool enabled);
  std::function<void(const QString& name, bool enabled)> onChange;

private:
  QHash<QString, bool> enabled_;
};

}  // namespace toolbar
