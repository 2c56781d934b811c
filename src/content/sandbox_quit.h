#pragma once
// The Sandbox's own question before quitting, for runs without a channel's native side (which
// asks itself): the back key opens it, and closes it again.
namespace content {
void BuildSandboxQuitOffer();
}
