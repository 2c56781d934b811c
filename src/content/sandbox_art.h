#pragma once
// The sandbox's art, drawn by code into sprites the first time the scene is built.

namespace content {
void MakeSandboxArt();
}
