#pragma once
// Draws the ad layer's pictures into sprites, once ("zeq/panel_<look>", "zeq/close_<look>",
// "zeq/test_ad_0..3", "zeq/card").
namespace ZEQAdManager {
void MakeZEQArt();
}
