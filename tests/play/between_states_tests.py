#!/usr/bin/env python3
"""between_states_tests.py RUNES_TABLE: each check of between_states.py on a pair of states that it must pass and on
pairs that it must fail, with the game's own merge recipes."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import between_states  # noqa: E402

TABLE = sys.argv.pop(1) if len(sys.argv) > 1 else ""


def state(worn_gear=None, stacks=None, worn_runes=None):
    return {"gear": {"worn": worn_gear or {}}, "runes": {"worn": worn_runes or [None] * 4, "stacks": stacks or {}}}


class Checks(unittest.TestCase):
    def fault(self, check, before, after):
        return between_states.check(check.split(), before, after, TABLE)

    def test_worn_gear_is_kept_and_a_slot_rises(self):
        before = state({"Weapon": "Staff_Skeletal Rare 2", "Armor": "Shadow_Armor Rare 1"})
        cases = [
            ({"Weapon": "Staff_Skeletal Rare 5", "Armor": "Shadow_Armor Rare 1", "Boots": "Winter_Boots Common 2"},
             None, None),
            ({"Weapon": "Staff_Skeletal Rare 2", "Armor": "Shadow_Armor Rare 1"}, None, "went from"),
            ({"Weapon": "Staff_Skeletal Rare 1", "Armor": "Shadow_Armor Rare 1"}, "holds", "went from"),
            ({"Weapon": "Staff_Skeletal Rare 3"}, "emptied", None),
            ({"Weapon": "Soul_Scythe Rare 3", "Armor": "Shadow_Armor Rare 1"}, "holds", None),
        ]
        for worn, kept_fault, rose_fault in cases:
            after = state(worn)
            for check, expected in (("worn kept", kept_fault), ("rose Weapon", rose_fault)):
                fault = self.fault(check, before, after)
                if expected is None:
                    self.assertIsNone(fault, (check, worn))
                else:
                    self.assertIn(expected, fault or "", (check, worn))

    def test_a_merge_makes_one_of_three_and_leaves_none_that_could_merge(self):
        before = state(stacks={"Ghost_Rune Common": 10, "Horde_Rune Uncommon": 2, "Lich_Rune Rare": 1})
        cases = [
            # Nine commons make three uncommons, of which three make a rare; one common is left.
            ({"Ghost_Rune Common": 1, "Ghost_Rune Rare": 1, "Horde_Rune Uncommon": 2, "Lich_Rune Rare": 1}, None),
            ({"Ghost_Rune Common": 1, "Ghost_Rune Uncommon": 2, "Horde_Rune Uncommon": 2, "Lich_Rune Rare": 1},
             "made or lost"),
            ({"Ghost_Rune Common": 4, "Ghost_Rune Uncommon": 2, "Horde_Rune Uncommon": 2, "Lich_Rune Rare": 1},
             "enough for a merge"),
            ({"Ghost_Rune Common": 10, "Horde_Rune Uncommon": 2, "Lich_Rune Rare": 1}, "nothing was merged"),
        ]
        for stacks, expected in cases:
            fault = self.fault("merged runes", before, state(stacks=stacks))
            if expected is None:
                self.assertIsNone(fault, stacks)
            else:
                self.assertIn(expected, fault or "", stacks)

    def test_worn_runes_are_held_and_of_different_kinds(self):
        stacks = {"Ghost_Rune Common": 1, "Ghost_Rune Rare": 1, "Horde_Rune Uncommon": 2}
        cases = [
            (["Ghost_Rune Rare", "Horde_Rune Uncommon", None, None], None),
            (["Ghost_Rune Rare", "Ghost_Rune Common", None, None], "one kind"),
            (["Lich_Rune Epic", None, None, None], "no stack holds"),
        ]
        for worn, expected in cases:
            fault = self.fault("runes worn", state(), state(stacks=stacks, worn_runes=worn))
            if expected is None:
                self.assertIsNone(fault, worn)
            else:
                self.assertIn(expected, fault or "", worn)

    def test_a_label_shows_the_amount_of_the_state_above(self):
        after = {"currencies": {"Gold": 1418, "Gems": 235}}
        cases = [
            (["1,418/3,000"], "Gold", None),
            (["x9", "1418"], "Gold", None),
            (["235"], "Gems", None),
            (["14,180"], "Gold", "no label"),
            (["1,4180", "21,418"], "Gold", "no label"),
            (["1.418"], "Gold", "no label"),
            ([], "Gold", "no label"),
        ]
        for labels, currency, expected in cases:
            fault = between_states.check(["shows", currency], {}, after, TABLE, labels)
            if expected is None:
                self.assertIsNone(fault, labels)
            else:
                self.assertIn(expected, fault or "", labels)

    def test_no_control_under_an_object_takes_a_tap(self):
        chest = "InterfaceRoot/Windows/SkillChestWindowView(Clone)/Frame/Chest"
        card = "InterfaceRoot/Windows/SkillChestWindowView(Clone)/Frame/Cards/GainedSkillLeft/Face"
        cases = [
            ([chest], None),
            ([chest, card], "take a tap"),
            ([chest.replace("Frame/Chest", "Frame/CardsBack")], None),
            ([], "no control"),
        ]
        for buttons, expected in cases:
            fault = between_states.check(["no", "tap", "Cards"], {}, {}, TABLE, (), buttons)
            if expected is None:
                self.assertIsNone(fault, buttons)
            else:
                self.assertIn(expected, fault or "", buttons)


if __name__ == "__main__":
    unittest.main()
