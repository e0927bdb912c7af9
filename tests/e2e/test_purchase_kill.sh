#!/usr/bin/env bash
# Every purchase is in the save the moment it is made: the game buys through its own buttons, is
# killed (SIGKILL, no clean exit) as soon as the save file shows the write, and the save is then
# reopened, both by the save tool and by the game itself.
#   test_purchase_kill.sh <carshop>
set -uo pipefail
source "$(dirname "$0")/lib.sh"
e2e_setup "$1"
save="$work/save.db"

if ! command -v sqlite3 >/dev/null; then
  echo "SKIP: the sqlite3 tool is needed to watch the save while the game runs" >&2
  exit 0
fi

CARS=/UIRoot/MainMenu/MainButtons/MainButtonsPivot/SelectCar/CarsMenu
SHOWROOM=/UIRoot/MainMenu/MainButtons/MainButtonsPivot/SelectCar/FirstMenu/ShowroomButton
YES=/UIRoot/BuyConfirmation/BuyConfirmationPivot/Frame/YesButton

# One stored value as text ("" when absent).
stored() {
  case "$1" in
    SELECT*) sqlite3 "$save" "$1" 2>/dev/null ;;  # a query of its own
    *) sqlite3 "$save" "SELECT CASE type WHEN 2 THEN svalue ELSE ivalue END FROM entries WHERE key = '$1'" 2>/dev/null ;;
  esac
}

# buy_and_kill NAME SCRIPT KEY VALUE: runs the game on the save with SCRIPT (its purchase steps
# followed by a wait far longer than the test), waits until KEY holds VALUE in the file (or the
# query KEY answers VALUE), then kills the game outright.
buy_and_kill() {
  local name=$1 script=$2 key=$3 value=$4
  printf '%s\n' "$script" >"$work/$name.json"
  "$carshop" --headless --seed 7 --save "$save" --script "$work/$name.json" >"$work/$name.out" 2>&1 &
  pid=$!
  local seen=""
  for _ in $(seq 1 600); do
    if ! kill -0 "$pid" 2>/dev/null; then break; fi
    if [ "$(stored "$key")" = "$value" ]; then
      seen=yes
      break
    fi
    sleep 0.05
  done
  if [ -z "$seen" ]; then
    fail "$name: the save never showed $key = $value"
    sed 's/^/    /' "$work/$name.out" >&2
    kill -9 "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    pid=""
    return 1
  fi
  kill -9 "$pid"
  wait "$pid" 2>/dev/null
  local status=$?
  pid=""
  # 137: killed by the signal, so the game never reached a clean exit that could have saved late.
  if [ "$status" -ne 137 ]; then
    fail "$name: the game was not killed mid-run (status $status)"
    sed 's/^/    /' "$work/$name.out" >&2
    return 1
  fi
  return 0
}

# The save as the save tool reads it after the kill: key=value lines.
export_save() {
  "$carshop" save export --save "$save" >"$work/export.json" 2>"$work/export.err" || {
    fail "the save tool cannot read the save after the kill"
    cat "$work/export.err" >&2
    return 1
  }
  python3 - "$work/export.json" >"$work/export.txt" <<'EOF'
import json, sys
for e in json.load(open(sys.argv[1])):
    print(f"{e['key']}={e['value']}")
EOF
}

expect_saved() {  # expect_saved WHAT KEY VALUE
  local got
  got=$(grep -m1 "^$2=" "$work/export.txt" | cut -d= -f2-)
  [ "$got" = "$3" ] || fail "$1: $2 is \"$got\" after the kill, expected \"$3\""
}

WAIT='{"wait": 100000}'

# ---- a cash car bought with exactly its price ----
price=$(python3 - "$data/Resources/CarPrefabs/020_Car.json" <<'EOF'
import json, sys
def find(o):
    for c in o.get("components", []):
        if c.get("type") == "StockCarProperties":
            return c
    for ch in o.get("children", []):
        r = find(ch)
        if r:
            return r
print(find(json.load(open(sys.argv[1])))["price"])
EOF
)

# Each step waits as the player does for what it clicks to come into view.
left='{"click": "'$CARS'/LeftArrowCars"}, {"wait": 0.3}'
buy_car='[
  {"set": {"store": "Cash", "int": '$price'}},
  {"click": "'$SHOWROOM'"}, {"wait": 1.2},
  '$left', '$left', '$left', '$left', '$left', '$left', '$left',
  {"expect": {"field": "MainGarageManager.currentCarID", "equals": "020"}},
  {"click": "'$CARS'/CarLocked/BuyButton"}, {"wait": 0.5},
  {"click": "'$YES'"},
  '$WAIT']'
if buy_and_kill car "$buy_car" 020 1 && export_save; then
  expect_saved "car" 020 1
  expect_saved "car" CurrentCarID 020
  expect_saved "car" Cash 0
  for k in CurrentRimID CurrentTireSizeID CurrentTireType CurrentVinylType CurrentVinylName CurrentBodyColor \
    CurrentHoodColor CurrentRoofColor CurrentSpoilerColor CurrentCaliperColor CurrentRimColor CurrentWindowColor \
    CurrentVinylColor CurrentBodySoftness CurrentCaliperMetallic CurrentRimSoftness CurrentRimMetallic \
    CurrentCamberValue CurrentSuspensionHeightValue CurrentCarPointMultiplier CurrentSpoilerID CurrentRoofScoopID \
    CurrentTireSideID CurrentWindowStickerID CurrentWindowStickerType CurrentWindowStickerColor CurrentBuildType \
    CurrentWeight StockCarViewDistance; do
    grep -q "^020$k=" "$work/export.txt" || fail "car: the new-car key 020$k is missing after the kill"
  done
  expect_saved "car" 020CurrentTireType Standard
  expect_saved "car" 020CurrentVinylType Plain
fi

# ---- one engine level for the new car ----
upgrade='[
  {"set": {"store": "Cash", "int": 5000}},
  {"click": "'$SHOWROOM'"}, {"wait": 1.2},
  {"click": "'$CARS'/CustomizationButtons/UpgradeButton"}, {"wait": 1.2},
  {"click": "/UIRoot/MainMenu/Upgrade/Lines/Engine/BuyButton"},
  '$WAIT']'
if buy_and_kill upgrade "$upgrade" 020CurrentEngineLevel 1 && export_save; then
  # 400 a unit, level 0 to 1, a car of required level 2.
  expect_saved "upgrade" Cash 4200
  expect_saved "upgrade" 020CurrentEngineLevel 1
fi

# ---- a diamond car: diamonds pay, cash is left alone ----
diamond_car='[
  {"set": {"store": "Diamond", "int": 120}}, {"set": {"store": "Cash", "int": 777}},
  {"click": "'$SHOWROOM'"}, {"wait": 1.2},
  {"click": "'$CARS'/RightArrowCars"}, {"wait": 0.3}, {"click": "'$CARS'/RightArrowCars"}, {"wait": 0.3},
  {"click": "'$CARS'/RightArrowCars"}, {"wait": 0.5},
  {"expect": {"field": "MainGarageManager.currentCarID", "equals": "050"}},
  {"click": "'$CARS'/CarLocked/BuyButton"}, {"wait": 0.5},
  {"click": "'$YES'"},
  '$WAIT']'
if buy_and_kill diamond "$diamond_car" 050 1 && export_save; then
  expect_saved "diamond car" Diamond 0
  expect_saved "diamond car" Cash 777
  expect_saved "diamond car" CurrentCarID 050
fi

# ---- a market pack, then the diamond exchange ----
# (The garage closes a market left open when its music starts: open it after that.)
# The fourth start of the save asks whether the player enjoys the game: no, and close.
pack='[
  {"set": {"store": "Cash", "int": 100}}, {"wait": 1.0},
  {"click": "/UIRoot/AskForEnjoying/AskForEnjoyingPivot/Frame/NoButton"}, {"wait": 0.5},
  {"click": "/UIRoot/AskForEnjoying/NotEnjoyingPivot/Frame/CloseButton"}, {"wait": 0.5},
  {"click": "/UIRoot/TopBar/MarketButton"}, {"wait": 0.5},
  {"click": "/MarketParent/Frame/Packs/CashPack/GetButton"},
  '$WAIT']'
if buy_and_kill pack "$pack" Cash 10100 && export_save; then
  expect_saved "pack" Cash 10100
fi
exchange='[
  {"set": {"store": "Diamond", "int": 10}}, {"set": {"store": "Cash", "int": 500}}, {"wait": 0.5},
  {"click": "/UIRoot/TopBar/MarketButton"}, {"wait": 0.5},
  {"click": "/MarketParent/Frame/Exchange/Offer1/ExchangeButton"}, {"wait": 0.5},
  {"click": "/MarketParent/Confirmation/Frame/YesButton"},
  '$WAIT']'
if buy_and_kill exchange "$exchange" Cash 20500 && export_save; then
  expect_saved "exchange" Cash 20500
  expect_saved "exchange" Diamond 0
fi

# ---- the gift after a pack: one of its three outcomes, whichever card is picked ----
gift='[
  {"set": {"store": "Cash", "int": 1000}}, {"set": {"store": "Diamond", "int": 0}}, {"wait": 0.5},
  {"click": "/UIRoot/TopBar/MarketButton"}, {"wait": 0.5},
  {"click": "/MarketParent/Frame/Packs/CashPack/GetButton"}, {"wait": 0.5},
  {"click": "/MarketParent/TransactionCompleted/ContinueButton"}, {"wait": 0.5},
  {"click": "/MarketParent/Gift/CardsGroup/StartCardScale/CardScaleGroup/Card1/CardButton"},
  '$WAIT']'
paid="SELECT count(*) FROM entries WHERE (key = 'Cash' AND ivalue IN (61000, 41000)) OR (key = 'Diamond' AND ivalue = 20)"
if buy_and_kill gift "$gift" "$paid" 1 && export_save; then
  cash=$(grep -m1 "^Cash=" "$work/export.txt" | cut -d= -f2)
  diamonds=$(grep -m1 "^Diamond=" "$work/export.txt" | cut -d= -f2)
  case "$cash/$diamonds" in
    61000/0 | 41000/0 | 11000/20) ;;
    *) fail "gift: $cash cash and $diamonds diamonds after the kill is no outcome of a first-class gift" ;;
  esac
fi

# ---- the game itself starts on the killed save with everything bought ----
cash=$(grep -m1 "^Cash=" "$work/export.txt" | cut -d= -f2)
cash_label=$(python3 -c "print(f'{int(\"$cash\"):,}')")
printf '%s\n' '[
  {"expect": {"field": "TheManager.currentCarID", "equals": "050"}},
  {"expect": {"store": "020", "equals": 1}}, {"expect": {"store": "050", "equals": 1}},
  {"expect": {"store": "020CurrentEngineLevel", "equals": 1}},
  {"expect": {"text": "MainGarageManager.cashLabel", "equals": "'$cash_label'"}},
  {"expect": {"errors": 0}}]' >"$work/reopen.json"
"$carshop" --headless --frames 5 --save "$save" --script "$work/reopen.json" >"$work/reopen.out" 2>&1 ||
  { fail "the game does not start on the killed save with its purchases"; sed 's/^/    /' "$work/reopen.out" >&2; }

finish "purchases survive a kill: car, diamond car, upgrade, pack, exchange, gift"
