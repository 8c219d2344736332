#!/usr/bin/python3
"""Reads the program's window through the desktop's accessibility bus (AT-SPI), as a screen
reader does, and prints one answer a line.

  atspi_board.py PID cells        every cell of the board: "NAME|selected|focused" (flags if set)
  atspi_board.py PID focused      the name of the cell that has the focus
  atspi_board.py PID board        the board's role, name, rows, columns and description
  atspi_board.py PID labelled     each labelled control as "LABEL -> NAME"
  atspi_board.py PID text NAME    the text of the edit labelled NAME
  atspi_board.py PID menu         the items of the menu that is open
  atspi_board.py PID listen SECONDS COMMAND...
                                  runs COMMAND, then prints the name and description changes
                                  that come in SECONDS as "name|description ROLE NAME"
"""
import subprocess
import sys

import pyatspi
from gi.repository import GLib


def application(pid):
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.get_process_id() == pid:
            return app
    sys.exit("no application of process %d on the accessibility bus" % pid)


def find(node, predicate):
    if predicate(node):
        return node
    for child in node:
        if child is not None:
            found = find(child, predicate)
            if found is not None:
                return found
    return None


def board(app):
    table = find(app, lambda n: n.getRole() == pyatspi.ROLE_TABLE)
    if table is None:
        sys.exit("no table in the window")
    return table


def flags(node):
    states = node.getState()
    return [name for name, state in (("selected", pyatspi.STATE_SELECTED),
                                     ("focused", pyatspi.STATE_FOCUSED)) if states.contains(state)]


def main():
    pid, query, args = int(sys.argv[1]), sys.argv[2], sys.argv[3:]
    app = application(pid)
    if query == "cells":
        for cell in board(app):
            print("|".join([cell.name] + flags(cell)))
    elif query == "focused":
        for cell in board(app):
            if "focused" in flags(cell):
                print(cell.name)
    elif query == "board":
        table = board(app)
        shape = table.queryTable()
        print(table.getRoleName(), table.name, shape.nRows, shape.nColumns, table.description,
              sep="|")
    elif query == "labelled":
        def walk(node):
            for relation in node.getRelationSet():
                if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
                    print(relation.getTarget(0).name, "->", node.name)
            for child in node:
                if child is not None:
                    walk(child)
        walk(app)
    elif query == "text":
        edit = find(app, lambda n: n.getRole() == pyatspi.ROLE_TEXT and n.name == args[0])
        text = edit.queryText()
        print(text.getText(0, text.characterCount))
    elif query == "menu":
        def walk(node):
            if node.getRole() == pyatspi.ROLE_POPUP_MENU and \
                    node.getState().contains(pyatspi.STATE_SHOWING):
                for item in node:
                    print(item.name)
            for child in node:
                if child is not None:
                    walk(child)
        walk(app)
    elif query == "listen":
        seen = []

        def heard(event):
            try:
                if event.source.get_application().get_process_id() == pid:
                    kind = event.type.split(":")[-1].replace("accessible-", "")
                    seen.append("%s %s %s" % (kind, event.source.getRoleName(), event.source.name))
            except Exception:  # the source may be gone already
                pass

        pyatspi.Registry.registerEventListener(heard, "object:property-change:accessible-name",
                                               "object:property-change:accessible-description")
        GLib.timeout_add(200, lambda: subprocess.run(args[1:], check=True) and False)
        GLib.timeout_add(int(float(args[0]) * 1000), lambda: pyatspi.Registry.stop())
        pyatspi.Registry.start()
        print("\n".join(seen))
    else:
        sys.exit("unknown query " + query)


main()
