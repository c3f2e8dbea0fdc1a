/*
 * Keeps the visible and enabled flags of the toolbar buttons, and the enabled flags of the File
 * submenus, and reports each setting through a callback. Buttons live in two parallel vectors,
 * with a hash from key to position. Every access by key goes through one look-up that raises for
 * an unknown key before anything is written.
 */
#include "console/toolbar-state/toolbarstate.h"

#include "console/toolbar-state/toolbarbuttons.h"
#include "platform/com/error.h"

namespace toolbar {

namespace {

std::vector<QString> allKeys() {
  std::vector<QString> keys;
  for (const ButtonDef& def : buttons()) keys.push_back(QString::fromLatin1(def.key));
  return keys;
}

}  // namespace

ToolbarState::ToolbarState() : ToolbarState(allKeys()) {}

// states_ gets one default entry per key, which means visible and enabled. If a key is given
// twice, the hash keeps the later position.
ToolbarState::ToolbarState(const std::vector<QString>& keys) : keys_(keys), states_(keys.size()) {
  for (size_t i = 0; i < keys_.size(); ++i) index_.insert(keys_[i], int(i));
}

int ToolbarState::indexOf(const QString& key) const {
  const auto it = index_.constFind(key);
  if (it == index_.cend())
    throw platform::com::Error::with(kElementNotFound, QStringLiteral("Element not found"), QStringLiteral("tbrMain"));
  return *it;
}

ButtonState ToolbarState::button(const QString& key) const { return states_[size_t(indexOf(key))]; }

void ToolbarState::setVisible(const QString& key, bool visible) {
  const int i = indexOf(key);
  states_[size_t(i)].visible = visible;
  // Runs after the store, so the callback sees the new state, and it runs even when the value did
  // not change.
  changed(i);
}

void ToolbarState::setEnabled(const QString& key, bool enabled) {
  const int i = indexOf(key);
  states_[size_t(i)].enabled = enabled;
  changed(i);
}

// Leaves enabled as it is, and reports every button, including those already visible.
void ToolbarState::showAll() {
  for (size_t i = 0; i < states_.size(); ++i) {
    states_[i].visible = true;
    changed(int(i));
  }
}

void ToolbarState::changed(int i) {
  // Calling an empty std::function would throw, so a state without a listener skips the call.
  if (onChange) onChange(keys_[size_t(i)], states_[size_t(i)]);
}

const std::vector<FileSubmenuDef>& fileSubmenus() {
  static const std::vector<FileSubmenuDef> kSubmenus{
      {"mnuFileComputerOps", "&Computer Operations", 4},
      {"mnuFileUserOps", "&User Operations", 1},
      {"mnuFileGroupOps", "&Group Operations", 2},
      {"mnuFileComputerAccOps", "Computer &Account Operations", 16},
      {"mnuFileContactOps", "Co&ntact Operations", 32},
      {"mnuFileShareOps", "Published &File Share Operations", 64},
      {"mnuFilePrinterOps", "Published &Printer Operations", 128},
      {"mnuFileOrgUnitOps", "Or&ganizational Unit / Group Policy Operations", 256},
  };
  return kSubmenus;
}

FileSubmenuState::FileSubmenuState() {
  for (const FileSubmenuDef& def : fileSubmenus()) enabled_.insert(QString::fromLatin1(def.name), true);
}

// An unknown name reads as disabled here, whereas setEnabled raises for it.
bool FileSubmenuState::enabled(const QString& name) const { return enabled_.value(name, false); }

void FileSubmenuState::setEnabled(const QString& name, bool enabled) {
  // Checked first because operator[] on a QHash would insert the unknown name.
  if (!enabled_.contains(name))
    throw platform::com::Error::with(kElementNotFound, QStringLiteral("Element not found"), QStringLiteral("mnuFile"));
  enabled_[name] = enabled;
  if (onChange) onChange(name, enabled);
}

}  // namespace toolbar
