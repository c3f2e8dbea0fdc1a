#!/usr/bin/env python3
"""The folder check fails on an include that goes up the console's floors or
closes a loop, however the include is written, and passes the tree as it is.
Run with the source root as its argument."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "folder_cycles.py")
SOURCE = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 else os.path.join(os.path.dirname(CHECK), "..")


def run(tree):
    done = subprocess.run([sys.executable, CHECK, tree], capture_output=True, text=True)
    return done.returncode, done.stdout


def write(tree, path, text=""):
    full = os.path.join(tree, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "a", encoding="utf-8") as f:
        f.write(text)


class PlantedIncludes(unittest.TestCase):
    def setUp(self):
        self.tree = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.tree)

    def small_console(self):
        for path in ("console/core/context.h", "console/directory/domains.h", "console/main-window/frmmain.h",
                     "console/accounts/frmuser.h", "console/ad-editors/frmaduser.h", "console/app/modmain.h"):
            write(self.tree, path, "#pragma once\n")
        # The legacy include root: headers named from console/.
        write(self.tree, "console/CMakeLists.txt", "target_include_directories(corvan-console PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})\n")

    def test_every_include_form_that_goes_up_or_round_fails(self):
        cases = [
            # (file, include, what the check must name)
            ("console/core/context.cpp", '"console/app/modmain.h"', "a floor above"),            # root-relative
            ("console/core/context.cpp", '"../main-window/frmmain.h"', "a floor above"),         # relative to the file
            ("console/directory/domains.cpp", '"main-window/frmmain.h"', "a floor above"),       # through an include root
            ("console/main-window/frmmain.cpp", '"console/accounts/frmuser.h"', "a floor above"),
            ("console/accounts/frmuser.cpp", '"console/app/modmain.h"', "a floor above"),
            ("console/computer-admin/frmcomputer.cpp", '"console/app/modmain.h"', "a floor above"),  # a new window folder
        ]
        for path, include, expected in cases:
            with self.subTest(path=path, include=include):
                self.setUp()
                self.small_console()
                write(self.tree, path, "#include %s\n" % include)
                code, out = run(self.tree)
                self.assertEqual(code, 1, out)
                self.assertIn(expected, out)

    def test_a_loop_between_windows_of_one_floor_fails(self):
        self.small_console()
        write(self.tree, "console/accounts/frmuser.cpp", '#include "console/ad-editors/frmaduser.h"\n')
        write(self.tree, "console/ad-editors/frmaduser.cpp", '#include "../accounts/frmuser.h"\n')
        code, out = run(self.tree)
        self.assertEqual(code, 1, out)
        self.assertIn("folders that depend on each other: console/accounts, console/ad-editors", out)

    def test_downward_and_unresolved_includes_pass(self):
        self.small_console()
        write(self.tree, "console/app/main.cpp", '#include "console/accounts/frmuser.h"\n#include "modmain.h"\n')
        write(self.tree, "console/accounts/frmuser.cpp", '#include "../main-window/frmmain.h"\n#include "frmuser.moc"\n')
        write(self.tree, "console/core/context.cpp", '#include "context.h"\n#include "sqlite3.h"\n')
        # tests/ use their folder; they are no part of it.
        write(self.tree, "console/core/tests/context_test.cpp", '#include "console/app/modmain.h"\n')
        self.assertEqual(run(self.tree), (0, ""))

    def test_the_reporters_folders_are_one_and_the_programs_beside_the_console_are_checked(self):
        write(self.tree, "reporter/engine.cpp", '#include "reporter/progress/frmmain.h"\n')
        write(self.tree, "reporter/progress/frmmain.h", '#include "reporter/engine.h"\n')
        write(self.tree, "reporter/engine.h", "#pragma once\n")
        self.assertEqual(run(self.tree), (0, ""))
        write(self.tree, "addons/keyloom/main.cpp", '#include "bench/benchworld.h"\n')
        write(self.tree, "bench/benchworld.h", '#include "../addons/keyloom/main.h"\n')
        write(self.tree, "addons/keyloom/main.h", "#pragma once\n")
        code, out = run(self.tree)
        self.assertEqual(code, 1, out)
        self.assertIn("folders that depend on each other: addons/keyloom, bench", out)

    def test_the_tree_passes_and_fails_with_one_upward_include_planted(self):
        self.assertEqual(run(SOURCE), (0, ""))
        for folder in ("console", "checks"):
            shutil.copytree(os.path.join(SOURCE, folder), os.path.join(self.tree, folder),
                            ignore=shutil.ignore_patterns("tests"))
        self.assertEqual(run(self.tree), (0, ""))
        write(self.tree, "console/core/formbuilder.h", '\n#include "console/main-window/frmmain.h"\n')
        code, out = run(self.tree)
        self.assertEqual(code, 1, out)
        self.assertIn("console/core includes from console/main-window, a floor above it", out)


if __name__ == "__main__":
    unittest.main()
