// The picker on a small Active Directory domain: the directory query
// provider registered, the shared values of the thread set as the
// preferences dialog sets them.
#pragma once

#include "addons/unitscope/modmain.h"
#include "platform/ui/script.h"
#include "testsupport/testsupport.h"

#include <gtest/gtest.h>

#include <QTreeWidget>

namespace pickertest {

inline const QString kDomain = QStringLiteral("LDAP://DC1/DC=corp,DC=example,DC=test");
inline QString path(const char* dn) { return QStringLiteral("LDAP://DC1/") + QString::fromUtf8(dn) + QStringLiteral(",DC=corp,DC=example,DC=test"); }

class PickerTest : public ::testing::Test {
protected:
  PickerTest() {
    test::ensureApplication();
    world = test::worldFrom(QStringLiteral(UNITSCOPE_FIXTURES "/unitscope.json"));
    test::registerModule(QStringLiteral(MSADO_MODULE));
    auto& v = unitscope::modMain::shared();
    v = {};
    v.applicationName = QStringLiteral("Corvana");
    v.domain = QStringLiteral("CORP");
    v.domainController = QStringLiteral("\\\\DC1");
  }
  // The visible children of a node: "text|key" each.
  static QStringList childrenOf(const QTreeWidgetItem* node) {
    QStringList out;
    for (int i = 0; i < node->childCount(); ++i)
      if (!node->child(i)->isHidden()) out << node->child(i)->text(0);
    return out;
  }
  std::unique_ptr<test::World> world;
  platform::ui::Script script;
};

}  // namespace pickertest
