#pragma once
// The shop's coin packs. There is no store payment: the free pack is paid by a rewarded video.
#include <string>
#include <vector>

#include "flow/the_enum_manager.h"

struct IAPdata {
  TheEnumManager::IAP_PACKAGE eIapPackage = TheEnumManager::IAP_PACKAGE::pack_FreeCoin;
  std::string strName;
  std::string strContent;
  std::string strIdKeyStore;
  float fDollarPrice = 0.0f;
  int iSellOff = 0;  // bonus percentage shown on the row; 0 shows none
  int iCoinToAdd = 0;
};

struct IapManager {
  std::vector<IAPdata> LIST_IAP_IN_GAME;

  // The first pack of that kind, or none.
  const IAPdata* GetIapPack(TheEnumManager::IAP_PACKAGE pack) const {
    for (const IAPdata& p : LIST_IAP_IN_GAME)
      if (p.eIapPackage == pack) return &p;
    return nullptr;
  }
};
