/*
 * Works out what the user's points are worth in gold and refreshes the panel on enabling and on
 * each point update, while an exchange itself is only requested here.
 */
#include "screens/settings/ShopController.h"

#include <string>

#include "core/GameManager.h"
#include "core/Helper.h"
#include "engine/UI.h"
#include "localization/LanguageManager.h"
#include "userdata/FireBaseManager.h"

void ShopController::OnEnable() {
    DisplayExchangeButton();
    onPoint_ = GameManager::OnUpdatePoint().Subscribe([this] { DisplayExchangeButton(); });
}

void ShopController::OnDisable() {
    // Ends the subscription, whose callback holds this object's pointer.
    onPoint_.Reset();
}

void ShopController::DisplayExchangeButton() {
    const int points = GameManager::PointValue();
    // With a rate of 100, for example, 250 points would leave 50 and give 2 gold.
    const int left = points % GameManager::GOLD_POINT_EXCHANGE;
    const int gold = (points - left) / GameManager::GOLD_POINT_EXCHANGE;
    if (textPointFrom)
        textPointFrom->text = std::to_string(points);
    if (textPointTo)
        textPointTo->text = std::to_string(left);
    if (textGoldTo)
        textGoldTo->text = std::to_string(gold);
    const bool doneToday = Helper::GetDateTimeStamp() == GameManager::PointExchangeTimeStamp;
    const bool allowed = gold >= 1 && !doneToday;
    if (buttonExchangePoint)
        buttonExchangePoint->interactable = allowed;
    if (textExchangeLimit)
        textExchangeLimit->text = LanguageManager::GetText(
            gold >= 1 && doneToday ? "shop.exchangepoints.limited" : "shop.exchangepoints.limit");
}

void ShopController::ExchangePoint() {
    FireBaseManager::ExchangePoint();
    GameManager::PointExchangeTimeStamp = Helper::GetDateTimeStamp();
    // Switched off directly, since the next refresh comes only with a point update; the stored
    // stamp then keeps it off for the day.
    if (buttonExchangePoint)
        buttonExchangePoint->interactable = false;
}
