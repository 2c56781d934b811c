#pragma once
// The game's information texts and links (about box, settings, rating, report mail).
#include <string>

struct InfoGame {
  std::string NAME_GAME;
  std::string strLinkMoreGame;
  std::string strLinkLike;
  std::string strFacebook;
  std::string strPolicy;
  std::string sprLogoPNG;  // picture name
  std::string strAddress;
  std::string strEmailReport;
  std::string strEmailContact;
  std::string strAdmob_IdPublisher;
  std::string strAdmob_Id_Banner;
  std::string strAdmob_Id_Interstitital;
  std::string strAdmob_Id_VideoReward;
  std::string strTestDevicesId;
  std::string strOrbelAds;
};
