#!/usr/bin/env python3
"""Writes the starting inputs of the board fuzz target into corpus/.

Each input is a short script of board operations in the byte layout BoardFuzz.cpp reads:
an operation byte, then its arguments (coordinates 0..9, colour and king as signed bytes,
where -128 and 127 stand for the extreme 32-bit values). Run it again after changing the
layout, and commit the result.
"""
import pathlib

ADD, MOVE, REMOVE, KING, COLOR, NEW_GAME, CLEAR, FIND, CAPTURING, COUNT, CAN_MOVE, INDEX, FREE = range(13)
MOVES, LANDINGS, CAPTURED, CAPTURERS = range(4)  # the lists the harness keeps for INDEX and FREE


def flag(value):
    return value & 0xFF


def add(col, row, color=0, king=0):
    return [ADD, col, row, flag(color), flag(king)]


def move(from_col, from_row, to_col, to_row):
    return [MOVE, from_col, from_row, to_col, to_row]


def find(col, row):
    return [FIND, col, row]


def index(held, col, row):
    return [INDEX, held, col, row]


INPUTS = {
    # an opening with a capture for white: (2, 3)-(3, 4), (5, 6)-(4, 5), then (3, 4)x(5, 6)
    "opening_capture": [NEW_GAME] + move(2, 3, 3, 4) + move(5, 6, 4, 5) + find(3, 4)
    + index(LANDINGS, 5, 6) + [REMOVE, 4, 5] + move(3, 4, 5, 6) + [CAPTURING, 1, CAN_MOVE, 0],
    # a king captures from a distance and lands right behind the piece only
    "king_distance_capture": add(1, 2, 0, 1) + add(3, 4, 1) + find(1, 2) + index(LANDINGS, 4, 5)
    + index(LANDINGS, 5, 6) + index(CAPTURED, 3, 4),
    # crowning on the far row for both colours, and no crowning on the own back row
    "crowning": add(4, 7, 0) + move(4, 7, 3, 8) + add(3, 2, 1) + move(3, 2, 2, 1)
    + add(6, 3, 0) + move(6, 3, 7, 1) + find(3, 8),
    # colour and king arguments other than 0 and 1, refused placements, odd colour queries
    "odd_arguments": add(4, 3, -128, 127) + add(5, 4, 5, -1) + add(0, 3, 0, 0) + add(4, 3, 0, 0)
    + [COUNT, 2, CAN_MOVE, -1 & 0xFF, CAPTURING, 5] + find(4, 3),
    # a man left uncrowned on its far row, pieces on cells of equal parity, a backward capture
    "far_row_and_parity": add(1, 8, 0) + [CAN_MOVE, 0] + add(2, 7, 1) + [CAN_MOVE, 0]
    + add(3, 3, 0) + add(4, 4, 1) + find(3, 3) + find(4, 4) + [CAPTURING, 0],
    # turning pieces into kings and back, and changing their colour
    "set_king_and_color": add(4, 5, 0) + [KING, 4, 5, 1] + find(4, 5) + [KING, 4, 5, 0]
    + [COLOR, 4, 5, 1] + find(4, 5) + [COLOR, 7, 7, 0],
    # lists freed, asked of empty and border cells, and a full board cleared
    "lists_and_clear": [NEW_GAME] + find(2, 3) + [FREE, MOVES] + index(MOVES, 1, 4) + find(4, 4)
    + index(LANDINGS, 0, 0) + find(0, 9) + [CLEAR] + [CAPTURING, 0, FREE, CAPTURERS],
}


def main():
    folder = pathlib.Path(__file__).resolve().parent / "corpus"
    folder.mkdir(exist_ok=True)
    for name, ops in INPUTS.items():
        (folder / name).write_bytes(bytes(b & 0xFF for b in ops))


if __name__ == "__main__":
    main()
