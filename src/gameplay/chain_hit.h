// The flying egg touches the chain: a new egg of its colour joins the chain next to the egg it
// hit, and a run of three or more around it is marked and scored, or a bonus takes effect.
#pragma once

// The missile's position this frame, (mx, my) in world units. When an egg is hit the missile
// ends hidden and spent; otherwise nothing changes.
void ChainHit(double mx, double my);

// Which side of the hit egg the new egg takes: true for "at" the hit egg's index (the hit
// egg moves up by one), false for "after" it. (ex, ey) is the hit egg's sprite position.
bool InsertBeforeHitEgg(unsigned direction, bool reversing, double ex, double ey, double mx, double my);
