#include "SnowPass.h"

void AdvanceFlakes(CFlake* flakes, int count, CTickSource& ticks, CRandomSource& random) {
    for (int i = 0; i < count; ++i) flakes[i].Advance(ticks, random);
}
