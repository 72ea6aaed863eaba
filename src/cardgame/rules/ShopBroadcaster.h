#pragma once
// What the local seat's shop sends in an online match. The room protocol component implements
// it; offline none is installed. Every call carries the sender seat's player ID.
//
//   call                     remote handler          arguments
//   SendInitedShopEvent      "GetPlayerInitedShop"   the shop-list string of the new offer; the
//                                                    room property "<ID>o" is written first
//   SendBoughtACardEvent     "GetBoughtACard"        kanji (one code point), slot (-1 for a
//                                                    merge), init bonus, upgrade (merge) flag
//   SendSoldCardEvent        "GetSoldCard"           kanji of a card sold for gold

#include <string_view>

class ShopBroadcaster {
public:
    virtual ~ShopBroadcaster() = default;
    virtual void SendInitedShopEvent(int id, std::string_view shoppingList) = 0;
    virtual void SendBoughtACardEvent(int id, std::string_view kanji, int slot, bool hasInitBonus,
                                      bool isUpgrade) = 0;
    virtual void SendSoldCardEvent(int id, std::string_view kanji) = 0;
};
