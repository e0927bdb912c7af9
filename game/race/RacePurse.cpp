/*
 * Handles the money of one race: TakeFee charges the entry, PayPrize pays by finishing place, and
 * ShowPurse puts the amounts on the grid. The flags feePaid and prizePaid make each payment happen
 * once, and PayPrize does nothing until TakeFee has succeeded. Both the labels and the payout get
 * their amounts from PrizeFor.
 */
#include "game/race/RacePurse.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/math/Rounding.h"
#include "engine/ui/Label.h"
#include "game/core/Prefs.h"
#include "game/race/AiControl.h"

using namespace eng;

CARSHOP_COMPONENT(RacePurse) {
    t.Field("entryFee", &RacePurse::entryFee)
        .Field("prizes", &RacePurse::prizes)
        .Field("difficultyScale", &RacePurse::difficultyScale)
        .Field("feeLabel", &RacePurse::feeLabel)
        .Field("prizeLabels", &RacePurse::prizeLabels)
        .Field("purseInfo", &RacePurse::purseInfo)
        .Field("cannotPay", &RacePurse::cannotPay)
        .Field("cannotPayNeed", &RacePurse::cannotPayNeed)
        .Field("finalPrize", &RacePurse::finalPrize)
        .Field("feePaid", &RacePurse::feePaid)
        .Field("prizePaid", &RacePurse::prizePaid)
        .Field("entry", &RacePurse::entry)
        .Field("prizeWon", &RacePurse::prizeWon)
        .Method("ShowPurse", &RacePurse::ShowPurse);
}

namespace {
void SetText(const Ref<Label>& l, const std::string& text) {
    if (Label* p = l.Get()) p->SetText(text);
}
void Show(const Ref<Object>& o, bool on) {
    if (Object* p = o.Get()) p->SetActive(on);
}
}  // namespace

// Places count from 1, so 0 or a place past the table earns nothing, and a difficulty outside the
// scale table pays the plain prize. Second place on hard: 1500 * 1.6 = 2400; a result of 125 would
// round to 130.
int RacePurse::Prize(const std::vector<int>& prizes, const std::vector<float>& scale, int difficulty, int place) {
    if (place < 1 || place > static_cast<int>(prizes.size())) return 0;
    const float k = difficulty >= 0 && difficulty < static_cast<int>(scale.size()) ? scale[difficulty] : 1.0f;
    // Whole tens: a prize reads as a round sum.
    return static_cast<int>(std::lround(prizes[place - 1] * k / 10.0f)) * 10;
}

// Reads the saved difficulty on every call, so grid labels show the scale as it was when ShowPurse
// last ran.
int RacePurse::PrizeFor(int place) const {
    return Prize(prizes, difficultyScale, static_cast<int>(AiControl::SavedDifficulty()), place);
}

void RacePurse::Start() {
    Show(cannotPay, false);
    ShowPurse();
}

void RacePurse::ShowPurse() {
    SetText(feeLabel, FormatN0(static_cast<long long>(entryFee)));
    for (size_t k = 0; k < prizeLabels.size(); ++k)
        SetText(prizeLabels[k], FormatN0(static_cast<long long>(PrizeFor(static_cast<int>(k) + 1))));
}

bool RacePurse::TakeFee() {
    // A repeated call reports success without charging again. A balance equal to the fee is
    // enough.
    if (feePaid) return true;
    // The balance as the save holds it now, never a copy from the start of the race.
    if (Prefs::GetInt("Cash") < entryFee) {
        SetText(cannotPayNeed, FormatN0(static_cast<long long>(entryFee)));
        Show(cannotPay, true);
        return false;
    }
    feePaid = true;
    Prefs::AddInt("Cash", -entryFee);
    // Kept so that PayPrize can mark this same race as settled.
    entry = Prefs::AddInt(kEntriesKey, 1);
    Show(cannotPay, false);
    return true;
}

void RacePurse::PayPrize(int place) {
    if (!feePaid || prizePaid) return;
    prizePaid = true;
    prizeWon = PrizeFor(place);
    if (prizeWon > 0) Prefs::AddInt("Cash", prizeWon);
    // Written even when the place earns nothing, so a race without a prize is settled too.
    Prefs::SetInt(kSettledKey, entry);
    SetText(finalPrize, FormatN0(static_cast<long long>(prizeWon)));
}
