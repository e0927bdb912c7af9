#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Label;
}

// The race's money: an entry fee taken once when the countdown begins and prizes by place paid
// once at the finish, each with its record of the race in the same frame's write (the save
// commits a frame's writes together), so a kill leaves a race either paid for alone or paid for
// and paid out whole. The prizes grow with the rivals' difficulty.
class RacePurse : public eng::Component {
   public:
    static constexpr const char* kEntriesKey = "RaceEntries";     // races paid for
    static constexpr const char* kSettledKey = "RacePrizesPaid";  // the last race whose prize is settled

    int entryFee = 500;
    std::vector<int> prizes{3000, 1500, 600};              // 1st, 2nd, 3rd
    std::vector<float> difficultyScale{0.6f, 1.0f, 1.6f};  // easy, normal, hard

    eng::Ref<eng::Label> feeLabel;
    std::vector<eng::Ref<eng::Label>> prizeLabels;  // 1st, 2nd, 3rd, shown on the grid
    eng::Ref<eng::Object> purseInfo;                // the grid's panel of fee and prizes
    eng::Ref<eng::Object> cannotPay;                // "not enough cash", with the way out
    eng::Ref<eng::Label> cannotPayNeed;             // the fee the player lacks
    eng::Ref<eng::Label> finalPrize;                // the prize on the final menu

    bool feePaid = false;
    bool prizePaid = false;
    int entry = 0;  // this race's number among the races paid for
    int prizeWon = 0;

    // The prize for `place` at a difficulty (0 easy, 1 normal, 2 hard): none past the table.
    static int Prize(const std::vector<int>& prizes, const std::vector<float>& scale, int difficulty, int place);
    int PrizeFor(int place) const;

    void Start() override;

    // Takes the fee if the balance holds it; false (and the player told) if not. Once per race.
    bool TakeFee();
    // Pays the prize of `place`, once, and only for a race paid for.
    void PayPrize(int place);
    // The fee and this difficulty's prizes on the grid.
    void ShowPurse();
};
