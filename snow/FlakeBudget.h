#pragma once

// How many flakes a window holds, and how many of them are active.

// The length of a window's flake array for a primary screen of this size;
// the same for every window on that screen, whatever its own size.
// Always a multiple of 15; 0 for a degenerate screen.
int FlakeCapacity(int screenWidth, int screenHeight);

// The number of active flakes for a scene of this size and a stored
// "Star Number" of starNumber, kept within 0..capacity. Computed in 64 bits,
// so that no argument overflows.
int ActiveFlakeCount(int sceneWidth, int sceneHeight, int starNumber, int capacity);
