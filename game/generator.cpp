// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#include "game/generator.h"

#include <algorithm>
#include <array>
#include <cassert>

// The vector loop needs GCC or Clang on x86-64; the processor is asked at run time.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define GRIMSTOL_GENERATOR_AVX2
#include <immintrin.h>
#endif

#include "game/divider.h"
#include "game/wrap.h"

namespace grimstol {

void ComputeLevelParameters(TGameState& state, std::int32_t level) {
    state.WallCount = WrapMul(level, 10);
    state.ExitCount = level / 5;
    state.BoulderCount = WrapAdd(level, 10);
    state.InfotronCount = 30 - level / 2;
    state.InfotronsNeeded = 11 - level / 5;
    if (level > 50) {
        state.InfotronsNeeded = 1;
        state.InfotronCount = 5;
    }
    if (level / 5 < 1) state.ExitCount = 1;
    state.MoveLimit = level / 5 + 30;
    state.TimeLimit = level / 2 + 20;
}

namespace {

// Draws a column below `cols`, then a row below `rows`, and writes the code there.
inline void PlaceIn(TGameState& state, TRandomSource& random, std::int32_t rows, std::int32_t cols, TCellCode code) {
    const std::int32_t col = RandomBelow(random, cols);
    const std::int32_t row = RandomBelow(random, rows);
    state.Board.At(row, col) = code;
}

// The spread region; SpreadOffset stays in its range (its one writer is the drift), so both bounds
// are positive and every placement lands on the board.
[[maybe_unused]] bool SpreadOffsetInRange(const TGameState& state) {
    return state.SpreadOffset >= SpreadOffsetMin && state.SpreadOffset <= SpreadOffsetMax;
}
std::int32_t SpreadRows(const TGameState& state) {
    assert(SpreadOffsetInRange(state));
    return state.SpreadOffset + 15;
}
std::int32_t SpreadCols(const TGameState& state) {
    assert(SpreadOffsetInRange(state));
    return state.SpreadOffset + 25;
}

}  // namespace

void PlaceUniform(TGameState& state, TRandomSource& random, TCellCode code) {
    PlaceIn(state, random, BoardRows, BoardCols, code);
}

void PlaceSpread(TGameState& state, TRandomSource& random, TCellCode code) {
    PlaceIn(state, random, SpreadRows(state), SpreadCols(state), code);
}

namespace {

// Where the placements of a phase land: the whole board or the spread region, whose bounds stay
// in 10 to 30, within the divider's range and on the board.
struct TRegion {
    TRegion(std::int32_t rows, std::int32_t cols)
        : RowDiv(static_cast<std::uint32_t>(rows)), ColDiv(static_cast<std::uint32_t>(cols)) {
        assert(rows >= 10 && rows <= BoardRows && cols >= 10 && cols <= BoardCols);
    }
    std::uint32_t Rows() const { return RowDiv.D; }
    std::uint32_t Cols() const { return ColDiv.D; }
    std::uint32_t Cell(std::uint32_t colDraw, std::uint32_t rowDraw) const {
        return Checked(RowDiv.Mod(rowDraw) * BoardCols + ColDiv.Mod(colDraw));
    }
    // The cell lies in the region: the exactness of the covering below rests on it, and the
    // board's bounds with it.
    std::uint32_t Checked(std::uint32_t cell) const {
        assert(cell / BoardCols < Rows() && cell % BoardCols < Cols());
        return cell;
    }

    TDivider RowDiv, ColDiv;
};

// Jumps[k] gives the state k draws on. With these jumps the draws of a block are computed side by
// side from the block's first state instead of each waiting for the one before, which is what
// bounds placing one by one.
constexpr std::uint32_t BlockPlacements = 8;
constexpr std::uint32_t BlockDraws = 2 * BlockPlacements;

using TJumps = std::array<TRandomJump, BlockDraws + 1>;

constexpr TJumps MakeJumps() {
    TJumps jumps;
    for (std::uint32_t k = 0; k <= BlockDraws; ++k) jumps[k] = RandomJump(k);
    return jumps;
}

constexpr TJumps Jumps = MakeJumps();

// `placements` placements of one code from the state `x`; returns the state after them.
using TPlaceRun = std::uint64_t (*)(std::int32_t* cells, const TRegion& region, std::int32_t code, std::uint64_t x,
                                    std::uint32_t placements);

std::uint64_t PlaceOneAfterAnother(std::int32_t* cells, const TRegion& region, std::int32_t code, std::uint64_t x,
                                   std::uint32_t placements) {
    for (; placements != 0; --placements) {
        const std::uint32_t colDraw = RandomDraw(x = NextRandomState(x));
        const std::uint32_t rowDraw = RandomDraw(x = NextRandomState(x));
        cells[region.Cell(colDraw, rowDraw)] = code;
    }
    return x;
}

std::uint64_t PlaceRunPortable(std::int32_t* cells, const TRegion& shared, std::int32_t code, std::uint64_t x,
                               std::uint32_t placements) {
    const TRegion region = shared;  // a copy the stores to the cells cannot alias
    for (; placements >= BlockPlacements; placements -= BlockPlacements) {
#pragma GCC unroll 8
        for (std::uint32_t p = 0; p < BlockPlacements; ++p) {
            const std::uint32_t colDraw = RandomDraw(Jumps[2 * p + 1](x));
            const std::uint32_t rowDraw = RandomDraw(Jumps[2 * p + 2](x));
            cells[region.Cell(colDraw, rowDraw)] = code;
        }
        x = Jumps[BlockDraws](x);
    }
    return PlaceOneAfterAnother(cells, region, code, x, placements);
}

#if defined(GRIMSTOL_GENERATOR_AVX2)

// Four placements at a time, one in each 64-bit lane: over twice as fast as the portable loop,
// which the multiplications bound. A lane's draw is bits 32 to 62 of Mul * x + Add:
// below 2^64 only the low halves of the cross products matter, so three 32 x 32 -> 64 bit
// products make it.
struct TLaneJumps {
    // For the quad q: [8q] to [8q + 3] are the column draws of placements 4q to 4q + 3, [8q + 4]
    // to [8q + 7] their row draws.
    alignas(32) std::array<std::uint64_t, BlockDraws> MulLo{}, MulHi{}, Add{};
};

constexpr TLaneJumps MakeLaneJumps() {
    TLaneJumps lanes;
    for (std::uint32_t q = 0; q < BlockPlacements / 4; ++q)
        for (std::uint32_t lane = 0; lane < 4; ++lane)
            for (std::uint32_t row = 0; row < 2; ++row) {
                const std::uint32_t at = 8 * q + 4 * row + lane, k = 2 * (4 * q + lane) + 1 + row;
                lanes.MulLo[at] = Jumps[k].Mul & 0xFFFFFFFFu;
                lanes.MulHi[at] = Jumps[k].Mul >> 32;
                lanes.Add[at] = Jumps[k].Add;
            }
    return lanes;
}

constexpr TLaneJumps LaneJumps = MakeLaneJumps();

#define GRIMSTOL_AVX2_FUNCTION __attribute__((target("avx2")))

GRIMSTOL_AVX2_FUNCTION inline __m256i Load(const std::uint64_t* at) {
    return _mm256_load_si256(reinterpret_cast<const __m256i*>(at));
}

GRIMSTOL_AVX2_FUNCTION inline __m256i LaneDraws(std::uint32_t at, __m256i xLo, __m256i xHi) {
    const __m256i mulLo = Load(&LaneJumps.MulLo[at]);
    const __m256i low = _mm256_add_epi64(_mm256_mul_epu32(mulLo, xLo), Load(&LaneJumps.Add[at]));
    const __m256i cross =
        _mm256_add_epi32(_mm256_mul_epu32(mulLo, xHi), _mm256_mul_epu32(Load(&LaneJumps.MulHi[at]), xLo));
    return _mm256_and_si256(_mm256_add_epi32(_mm256_srli_epi64(low, 32), cross), _mm256_set1_epi64x(0x7FFFFFFF));
}

struct TLaneDivider {
    GRIMSTOL_AVX2_FUNCTION explicit TLaneDivider(const TDivider& div)
        : D(_mm256_set1_epi64x(div.D)),
          M(_mm256_set1_epi64x(div.M)),
          Doubling(_mm256_set1_epi64x(div.Doubled ? -1 : 0)) {}
    GRIMSTOL_AVX2_FUNCTION __m256i Mod(__m256i v) const {
        const __m256i scaled = _mm256_add_epi64(v, _mm256_and_si256(v, Doubling));
        return _mm256_sub_epi32(v, _mm256_mul_epu32(_mm256_srli_epi64(_mm256_mul_epu32(scaled, M), 36), D));
    }

    __m256i D, M, Doubling;
};

GRIMSTOL_AVX2_FUNCTION std::uint64_t PlaceRunAvx2(std::int32_t* cells, const TRegion& region, std::int32_t code,
                                                  std::uint64_t x, std::uint32_t placements) {
    const TLaneDivider rowDiv(region.RowDiv), colDiv(region.ColDiv);
    const __m256i boardCols = _mm256_set1_epi64x(BoardCols);
    for (; placements >= BlockPlacements; placements -= BlockPlacements) {
        const __m256i xLo = _mm256_set1_epi64x(static_cast<std::int64_t>(x & 0xFFFFFFFFu));
        const __m256i xHi = _mm256_set1_epi64x(static_cast<std::int64_t>(x >> 32));
#pragma GCC unroll 4
        for (std::uint32_t q = 0; q < BlockPlacements / 4; ++q) {
            const __m256i col = colDiv.Mod(LaneDraws(8 * q, xLo, xHi));
            const __m256i row = rowDiv.Mod(LaneDraws(8 * q + 4, xLo, xHi));
            const __m256i cell = _mm256_add_epi32(_mm256_mul_epu32(row, boardCols), col);
            const __m128i low = _mm256_castsi256_si128(cell), high = _mm256_extracti128_si256(cell, 1);
            cells[region.Checked(static_cast<std::uint32_t>(_mm_cvtsi128_si32(low)))] = code;
            cells[region.Checked(static_cast<std::uint32_t>(_mm_extract_epi32(low, 2)))] = code;
            cells[region.Checked(static_cast<std::uint32_t>(_mm_cvtsi128_si32(high)))] = code;
            cells[region.Checked(static_cast<std::uint32_t>(_mm_extract_epi32(high, 2)))] = code;
        }
        x = Jumps[BlockDraws](x);
    }
    return PlaceOneAfterAnother(cells, region, code, x, placements);
}

TPlaceRun ChoosePlaceRun() { return __builtin_cpu_supports("avx2") ? PlaceRunAvx2 : PlaceRunPortable; }

#else

TPlaceRun ChoosePlaceRun() { return PlaceRunPortable; }

#endif

// `count` placements of one code, stopping once every cell of the region holds it: the rest
// could only write the code again, so their draws are skipped in one jump. The placements go in
// runs, each at least as long as the cells still open, since fewer cannot close them all, and the
// open cells are checked after each run. The first run is as long as the region: no phase writes
// a code an earlier one wrote, so all its cells start open. A run may go on past the placement
// that closed the last cell; that changes nothing, since the random state after the phase depends
// only on the number of draws. All this is exact only because the phase writes a single code;
// with a mix of codes the last write would decide.
void CoverPhase(TPlaceRun placeRun, TGameState& state, TRandomSource& random, const TRegion& region, TCellCode code,
                std::int32_t count) {
    if (count <= 0) return;
    std::int32_t* cells = state.Board.Cells.data();
    std::uint64_t x = random.RandomState;
    std::uint32_t left = static_cast<std::uint32_t>(count);
    const std::uint32_t regionCells = region.Rows() * region.Cols();
    const std::uint32_t first = std::min(left, regionCells);
    x = placeRun(cells, region, code, x, first);
    left -= first;

    std::array<std::uint16_t, BoardCells> open;
    std::uint32_t openCount = 0;
    if (left != 0)
        for (std::uint32_t r = 0; r < region.Rows(); ++r)
            for (std::uint32_t c = 0; c < region.Cols(); ++c) {
                const std::uint32_t cell = r * BoardCols + c;
                open[openCount] = static_cast<std::uint16_t>(cell);
                openCount += cells[cell] != code;
            }

    constexpr std::uint32_t ShortestRun = 8 * BlockPlacements;
    while (openCount != 0 && left != 0) {
        const std::uint32_t run = std::min(
            left, (std::max(openCount, ShortestRun) + BlockPlacements - 1) / BlockPlacements * BlockPlacements);
        x = placeRun(cells, region, code, x, run);
        left -= run;
        std::uint32_t stillOpen = 0;
        for (std::uint32_t i = 0; i < openCount; ++i) {
            open[stillOpen] = open[i];
            stillOpen += cells[open[i]] != code;
        }
        openCount = stillOpen;
    }
    random.RandomState = x;
    SkipRandom(random, 2 * static_cast<std::uint64_t>(left));
}

// The phases of a generation in order: where each one places, what, and how many times.
struct TPhase {
    bool Spread;
    TCellCode Code;
    std::int32_t (*Count)(const TGameState&);
};

constexpr TPhase Phases[] = {
    {false, ctWall, [](const TGameState& state) { return state.WallCount; }},
    {true, ctBoulder, [](const TGameState& state) { return state.BoulderCount; }},
    {true, ctEmpty, [](const TGameState&) { return std::int32_t{30}; }},
    {false, ctExit, [](const TGameState& state) { return state.ExitCount; }},
    {true, ctInfotron, [](const TGameState& state) { return state.InfotronCount; }},
};

void PlacePlayerAndStart(TGameState& state, TRandomSource& random) {
    state.PlayerCol = RandomBelow(random, BoardCols);
    state.PlayerRow = RandomBelow(random, BoardRows);
    state.Board.At(state.PlayerRow, state.PlayerCol) = ctPlayer;
    state.MovesUsed = 0;
    state.LevelOver = 0;
    state.Paused = 0;
}

void Generate(TPlaceRun placeRun, TGameState& state, TRandomSource& random) {
    const TRegion uniform(BoardRows, BoardCols), spread(SpreadRows(state), SpreadCols(state));
    state.Board.Cells.fill(ctEarth);
    for (const TPhase& phase : Phases)
        CoverPhase(placeRun, state, random, phase.Spread ? spread : uniform, phase.Code, phase.Count(state));
    PlacePlayerAndStart(state, random);
}

}  // namespace

void GenerateBoard(TGameState& state, TRandomSource& random) {
    static const TPlaceRun placeRun = ChoosePlaceRun();
    Generate(placeRun, state, random);
}

void GenerateBoardPortable(TGameState& state, TRandomSource& random) { Generate(PlaceRunPortable, state, random); }

void GenerateBoardOneByOne(TGameState& state, TRandomSource& random) {
    state.Board.Cells.fill(ctEarth);
    for (const TPhase& phase : Phases) {
        const std::int32_t count = phase.Count(state);
        for (std::int32_t placed = 0; placed < count; ++placed)
            phase.Spread ? PlaceSpread(state, random, phase.Code) : PlaceUniform(state, random, phase.Code);
    }
    PlacePlayerAndStart(state, random);
}

void DriftSpreadOffset(TGameState& state) {
    state.SpreadOffset = state.SpreadOffset + 1;
    if (state.SpreadOffset > SpreadOffsetMax) state.SpreadOffset = SpreadOffsetMin;
}

}  // namespace grimstol
