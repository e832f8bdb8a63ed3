#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""What a screen reader hears: the window and its dialogs read through AT-SPI.

Runs inside a private D-Bus session on an X display (see tests/gui/CMakeLists.txt): starts the
accessibility bus, a simulated telephone that asks for a password and the window, then walks
the accessibility tree as Orca would and checks the role and name of each control.

    accessible_names_test.py QUILLET QUILLET_PHONE_SIM
"""
import os
import subprocess
import sys
import time
import unittest

import pyatspi

QUILLET, PHONE_SIM = sys.argv[1], sys.argv[2]

# Roles of the parts that only hold or scroll others; a screen reader does not stop on them.
CONTAINERS = {"filler", "panel", "scroll bar", "list", "menu", "separator"}


def wait_for(find, what, seconds=20):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        found = find()
        if found is not None:
            return found
        time.sleep(0.1)
    raise AssertionError("did not appear: " + what)


def children(acc):
    return [child for child in acc if child is not None]


def controls(acc):
    """Every part a user can reach, depth first. A table's cells are its own affair."""
    for child in children(acc):
        yield child
        if child.getRoleName() not in ("table", "combo box"):
            yield from controls(child)


def role_names(acc):
    return {(c.getRoleName(), c.name) for c in controls(acc)}


def unnamed(acc):
    return [c.getRoleName() for c in controls(acc)
            if c.getRoleName() not in CONTAINERS and not c.name]


def labelled_by(acc):
    for relation in acc.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            return [relation.getTarget(i).name for i in range(relation.getNTargets())]
    return []


def press(acc):
    acc.queryAction().doAction(0)


# One accessibility bus for the whole run: pyatspi stays connected to the bus it met first.
BUS = []


def setUpModule():
    BUS.append(subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"]))


def tearDownModule():
    for process in BUS:
        process.terminate()
        process.wait()


class WithTheWindow(unittest.TestCase):
    """A fresh program for each class of tests: what one class leaves open (a question, an edit)
    meets no other, whatever order the tests run in."""

    @classmethod
    def setUpClass(cls):
        cls.processes = []
        phone = cls.start([PHONE_SIM, "--port", "0", "--user", "admin", "--password", "geheim",
                           "--auth", "basic"], stdout=subprocess.PIPE)
        cls.address = phone.stdout.readline().decode().split("http://")[1].strip()
        env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
        cls.start([QUILLET], env=env)
        cls.app = wait_for(cls.application, "the program on the accessibility bus")
        cls.frame = wait_for(lambda: cls.window("Quillet SPA 922"), "the window")

    @classmethod
    def tearDownClass(cls):
        for process in reversed(cls.processes):
            process.terminate()
            process.wait()

    @classmethod
    def start(cls, command, **options):
        process = subprocess.Popen(command, **options)
        cls.processes.append(process)
        return process

    @staticmethod
    def application():
        for app in children(pyatspi.Registry.getDesktop(0)):
            if app.name == "Quillet" and app.childCount > 0:
                return app
        return None

    @classmethod
    def window(cls, name):
        for window in children(cls.app):
            if window.name == name:
                return window
        return None

    def control(self, role, name, within=None):
        for c in controls(within or self.frame):
            if c.getRoleName() == role and c.name == name:
                return c
        self.fail("no %s %r" % (role, name))


class AccessibleNames(WithTheWindow):
    def test_every_control_of_the_window_has_its_name(self):
        found = role_names(self.frame)
        for expected in [("combo box", "Toestel IP"), ("combo box", "Bestand"),
                         ("push button", "Haal op van toestel"),
                         ("push button", "Schrijf naar toestel"),
                         ("push button", "Laad uit bestand"),
                         ("push button", "Schrijf naar bestand"),
                         ("table", "Telefoonboek"), ("text", "Logboek"), ("image", "Quillet"),
                         ("push button", "Meer")]:
            self.assertIn(expected, found)
        self.assertEqual(unnamed(self.frame), [])

    def test_the_boxes_are_labelled_by_their_labels(self):
        self.assertEqual(labelled_by(self.control("combo box", "Toestel IP")), ["Toestel IP:"])
        self.assertEqual(labelled_by(self.control("combo box", "Bestand")), ["Bestand:"])

    def test_the_sign_in_dialog_names_its_fields(self):
        address_box = self.control("combo box", "Toestel IP")
        typed = [c for c in children(address_box) if c.getRoleName() == "text"][0]
        typed.queryEditableText().setTextContents(self.address)
        press(self.control("push button", "Haal op van toestel"))
        dialog = wait_for(lambda: self.window("Aanmelden bij toestel"), "the sign-in dialog")
        found = role_names(dialog)
        for expected in [("text", "Gebruikersnaam"), ("password text", "Wachtwoord"),
                         ("check box", "Wachtwoord onthouden"), ("push button", "OK"),
                         ("push button", "Annuleren")]:
            self.assertIn(expected, found)
        self.assertEqual(unnamed(dialog), [])
        press(self.control("push button", "Annuleren", dialog))
        wait_for(lambda: None if self.window("Aanmelden bij toestel") else True,
                 "the sign-in dialog closing")



class ClosingQuestion(WithTheWindow):
    def test_when_closing_after_an_edit_the_question_reads_its_text_icon_and_buttons(self):
        # A program of its own: the edit stays in the grid and the question stays open until
        # the program is ended.
        table = self.control("table", "Telefoonboek").queryTable()
        cell = table.getAccessibleAt(0, 0)  # the first name
        box = cell.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        subprocess.run(["xdotool", "search", "--name", "^Quillet SPA 922$", "windowactivate",
                        "--sync", "mousemove", "--sync", str(box.x + box.width // 2),
                        str(box.y + box.height // 2), "click", "1"], check=True)
        time.sleep(0.5)  # the cell editor opens
        subprocess.run(["xdotool", "type", "Anna"], check=True)
        subprocess.run(["xdotool", "key", "Return"], check=True)
        wait_for(lambda: True if table.getAccessibleAt(0, 0).name == "Anna" else None,
                 "the edit in the grid")
        subprocess.run(["xdotool", "search", "--name", "^Quillet SPA 922$", "windowactivate",
                        "--sync", "key", "alt+F4"], check=True)
        question = wait_for(lambda: next((w for w in children(self.app) if any(
            role == "label" and "niet opgeslagen" in name for role, name in role_names(w))),
            None), "the question on closing")
        self.assertTrue(question.name)
        self.assertIn(("image", "Vraag"), role_names(question))
        self.assertEqual(unnamed(question), [])


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
