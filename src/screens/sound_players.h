#pragma once
// The run's two persistent sound players: the effects and the music.

// Makes them unless they are there: their lists hold the stored clips and tracks, their mute
// choices are read and the music starts.
void StartSoundPlayers();
