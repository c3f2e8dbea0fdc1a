/*
 * Runs parseCommandLine over a table of argument lists and compares the error, the world path and
 * the configuration flag with each row. The configuration word counts in upper, lower or mixed
 * case, bare or after a slash or dash, but not inside a longer word or a path.
 */
#include "console/app/commandline.h"

#include <gtest/gtest.h>

namespace {

TEST(CommandLine, WorldAndConfigurationWords) {
  const struct {
    QStringList args;
    const char* world;
    bool config;
    bool ok;
  } cases[] = {
      {{}, "", false, true},
      {{"CONFIG"}, "", true, true},
      {{"/config"}, "", true, true},
      {{"-Config"}, "", true, true},
      {{"reconfigure"}, "", false, true},     // only the word itself
      {{"CONFIGURE"}, "", false, true},
      {{"other"}, "", false, true},
      {{"--world", "/w.db"}, "/w.db", false, true},
      {{"--world", "/home/a/.config/w.db"}, "/home/a/.config/w.db", false, true},   // a path, not the word
      {{"--world=/x/config.db", "Config"}, "/x/config.db", true, true},
      {{"--world"}, "", false, false},
      {{"--world="}, "", false, false},
      {{"--bogus"}, "", false, false},
  };
  for (const auto& c : cases) {
    const CommandLine line = parseCommandLine(c.args);
    const std::string label = c.args.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(line.error.isEmpty(), c.ok) << label;
    // A refused line is checked for its error alone; its world and config columns are not
    // compared.
    if (!c.ok) continue;
    EXPECT_EQ(line.worldPath, QString::fromUtf8(c.world)) << label;
    EXPECT_EQ(line.showConfiguration, c.config) << label;
  }
}

}  // namespace
