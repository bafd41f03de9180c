#!/usr/bin/env python3
"""between_states.py SCRIPT PRINTED RUNES_TABLE: the checks of a play script that compare the line of `state` printed
just above them with the one printed before it, so that what the drops decide is read from the game and not written
into the script. Each check is a line of the script:

  #worn kept       every gear slot worn before is still worn, by the same piece at no lower level
  #rose SLOT       the piece worn in SLOT has a higher level than before
  #merged runes    the rune book merged all it could: no rune was made or lost but by the recipes (so many of a tier
                   make one of the next), fewer runes are left, and no stack holds enough for another merge
  #runes worn      each rune worn is one of the player's stacks, and no two are of one kind
  #clock stood     the battle's clock shows the time it showed before: nothing let the battle run meanwhile
  #clock ran       the battle's clock has moved on
  #shows CURRENCY  a label printed since the state before reads the amount of that currency that the state above
                   holds, with or without the commas between thousands: a counter or a panel that shows the wallet
  #no tap NAME     `dump` printed controls since the state before, and none of them lies under an object of that name:
                   what it holds shows but takes no tap yet

Prints what failed and exits 1."""

import json
import re
import sys

RECIPE = re.compile(r"- \{Tier: (\w+), NewTier: (\w+), RequiredAmount: (\d+)\}")
CHECK = re.compile(
    r"^#(worn kept|rose [A-Za-z]+|merged runes|runes worn|clock stood|clock ran|shows \w+|no tap \w+)\s*$")
LABEL = re.compile(r'^label  "(.*)"  \S+$')
BUTTON = re.compile(r"^button (\S+)")


def bound_checks(script):
    """Each check with the index of the `state` above it, counted over the whole script, restarts and all."""
    states = 0
    checks = []
    with open(script, encoding="utf-8") as lines:
        for number, line in enumerate(lines, 1):
            line = line.rstrip("\n")
            if line.strip() == "state":
                states += 1
            elif CHECK.match(line):
                if states < 2:
                    raise SystemExit(f"line {number}: {line} wants two lines of state above it")
                checks.append((number, line[1:].split(), states - 1))
    return checks


def recipes(table):
    """The rune tiers that merge, each with how many it takes and the tier it makes, and each tier's worth in the
    lowest tier's runes, from the rune settings' merge recipes: one flow mapping a line."""
    with open(table, encoding="utf-8") as file:
        text = file.read()
    merges = {}
    for tier, made, required in RECIPE.findall(text[text.index("MergeRecipes:"):]):
        merges[tier] = (int(required) + 1, made)
    if not merges:
        raise SystemExit(f"{table} holds no merge recipe")
    worth = {}
    for tier in merges:
        worth.setdefault(tier, 1)
        taken, made = merges[tier]
        worth[made] = worth[tier] * taken
    return merges, worth


def worn_piece(text):
    name, tier, level = text.rsplit(" ", 2)
    return f"{name} {tier}", int(level)


def check(kind, before, after, table, labels=(), buttons=()):
    if kind[:2] == ["no", "tap"]:
        if not buttons:
            return "no control was printed since the state before"
        taking = [path for path in buttons if kind[2] in path.split("/")]
        if taking:
            return f"these take a tap: {taking}"
        return None
    if kind[0] == "shows":
        amount = after["currencies"].get(kind[1], 0)
        written = re.compile(rf"(?<![\d.,])({amount}|{amount:,})(?![\d.,])")
        if not any(written.search(text) for text in labels):
            return f"no label printed since the state before reads its {amount} {kind[1]}"
        return None
    if kind[0] == "clock":
        if not before.get("battle") or not after.get("battle"):
            return "no battle was seen"
        then, now = before["battle"]["time"], after["battle"]["time"]
        if kind[1] == "stood" and now != then:
            return f"the battle's clock went from {then} s to {now} s"
        if kind[1] == "ran" and now <= then:
            return f"the battle's clock stood at {now} s"
        return None
    if kind[0] == "worn":
        for slot, text in before["gear"]["worn"].items():
            piece, level = worn_piece(text)
            now = after["gear"]["worn"].get(slot)
            if now is None:
                return f"the {slot} slot was emptied"
            now_piece, now_level = worn_piece(now)
            if now_piece != piece or now_level < level:
                return f"the {slot} slot held {text} and holds {now}"
        return None
    if kind[0] == "rose":
        slot = kind[1]
        if slot not in before["gear"]["worn"] or slot not in after["gear"]["worn"]:
            return f"nothing is worn in the {slot} slot"
        if worn_piece(after["gear"]["worn"][slot])[1] <= worn_piece(before["gear"]["worn"][slot])[1]:
            return f"the {slot} went from {before['gear']['worn'][slot]} to {after['gear']['worn'][slot]}"
        return None
    merges, worth = recipes(table)
    stacks = after["runes"]["stacks"]
    if kind[0] == "runes":
        worn = [rune for rune in after["runes"]["worn"] if rune]
        missing = [rune for rune in worn if stacks.get(rune, 0) < 1]
        if missing:
            return f"worn runes that no stack holds: {missing}"
        kinds = [rune.rsplit(" ", 1)[0] for rune in worn]
        if len(set(kinds)) != len(kinds):
            return f"two runes of one kind are worn: {worn}"
        return None
    totals = {}
    for label, held in (("before", before["runes"]["stacks"]), ("after", stacks)):
        for rune, amount in held.items():
            name, tier = rune.rsplit(" ", 1)
            if tier not in worth:
                return f"no recipe knows the tier of {rune}"
            totals.setdefault(name, {"before": 0, "after": 0})[label] += worth[tier] * amount
    changed = {name: sums for name, sums in totals.items() if sums["before"] != sums["after"]}
    if changed:
        return f"the merge made or lost runes, counted in the lowest tier: {changed}"
    if sum(stacks.values()) >= sum(before["runes"]["stacks"].values()):
        return "nothing was merged"
    left = [rune for rune, amount in stacks.items() if rune.rsplit(" ", 1)[1] in merges and
            amount >= merges[rune.rsplit(" ", 1)[1]][0]]
    if left:
        return f"stacks still hold enough for a merge: {left}"
    return None


def main():
    script, printed, table = sys.argv[1:4]
    states = []
    # The texts of the labels and the paths of the controls printed before each state, since the one before it.
    labels = [[]]
    buttons = [[]]
    with open(printed, encoding="utf-8") as lines:
        for line in lines:
            if line.startswith('{"screen"'):
                states.append(json.loads(line))
                labels.append([])
                buttons.append([])
            elif shown := LABEL.match(line.rstrip("\n")):
                labels[-1].append(shown.group(1))
            elif control := BUTTON.match(line):
                buttons[-1].append(control.group(1))
    failed = False
    for number, kind, at in bound_checks(script):
        if at >= len(states):
            print(f"line {number}: #{' '.join(kind)}: the state above it was not printed")
            failed = True
            continue
        fault = check(kind, states[at - 1], states[at], table, labels[at], buttons[at])
        if fault:
            print(f"line {number}: #{' '.join(kind)}: {fault}")
            failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
