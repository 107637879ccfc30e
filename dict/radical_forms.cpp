// The radical entry table. The entries follow the radical name table: the 214 Kangxi radicals
// in order, grouped by their own stroke count, with variant forms as entries of their own under
// the stroke count the variant is written with.
//
// How the entries whose names repeat or whose form is not obvious were read:
// - 35 "뒤져을치" is the one entry for both 夂 (34) and 夊 (35); their shapes differ by a stroke.
// - 61-66: 忄 扌 氵 犭 and the two 阝 (65 the left "mound" side of 阜, 66 the right "city"
//   side of 邑) are listed among the 3-stroke entries because they are written with 3 strokes.
// - 67 "초두머리" among the 3-stroke entries is the 3-stroke 艹; 107 "초두머리" among the
//   4-stroke entries is the 4-stroke ⺿ that Korean dictionaries count (花 = 4 + 4); 159 "초두"
//   among the 6-stroke entries is the full 艸.
// - 73/74 "둥글월문": 73 is 攴, 74 the variant 攵 with the same stroke count.
// - 83 "고기육" among the 4-stroke entries is 月 as meat (⺼), 149 the full 肉; 82 is 月 the moon.
// - 97 "손톱조머리" and 103 "소우변" are the only entries of 爪 and 牛; their names are those of
//   the head and side forms, so those forms are shown, but they take every character of the radical.
// - 94 "물수" is 水, 134 "(水)물수" among the 5-stroke entries the 5-stroke 氺 (泰 求).
// - 105 "늙을로엄" is the 4-stroke 耂 (考 者), 144 "늙을로" the full 老.
// - 106 "구슬옥변" is 王 as jade (4 strokes), 111 "(王)" the full 玉 (5 strokes).
// - 108 "책받침" is 辶 with 4 strokes; the table has no 7-stroke 辵 entry, so 108 is the only
//   entry of radical 162.
// - 109 "(示)보일시" is the 4-stroke 礻, 129 "보일시" the full 示.
// - 110, 136, 141 "그물망": the 4-stroke 罓, the 5-stroke 罒 and the full 网.
// - 135 "옷의변" is 衤 (5 strokes), 164 "옷의" the full 衣.
// - 165/166 "덮을아": 165 is 襾, 166 the 覀 written on top of 要 覆.
// - 186 "길장" among the 7-stroke entries is the 7-stroke 镸, 188 the full 長.
// - 205 "(食)" is 飠, the side form of 食 with the same stroke count.
#include "dict/radical_forms.h"

namespace dict {
namespace {

constexpr RadicalForm M(int kangxi, char32_t glyph) { return {static_cast<uint8_t>(kangxi), false, glyph}; }
constexpr RadicalForm V(int kangxi, char32_t glyph) { return {static_cast<uint8_t>(kangxi), true, glyph}; }

constexpr std::array<RadicalForm, RADICAL_COUNT> kForms = {{
    // 1 stroke: 0-5
    M(1, U'一'), M(2, U'丨'), M(3, U'丶'), M(4, U'丿'), M(5, U'乙'), M(6, U'亅'),
    // 2 strokes: 6-30
    M(7, U'二'), M(8, U'亠'), M(9, U'人'), V(9, U'亻'), M(10, U'儿'), M(11, U'入'), M(12, U'八'),
    M(13, U'冂'), M(14, U'冖'), M(15, U'冫'), M(16, U'几'), M(17, U'凵'), M(18, U'刀'), V(18, U'刂'),
    M(19, U'力'), M(20, U'勹'), M(21, U'匕'), M(22, U'匚'), M(23, U'匸'), M(24, U'十'), M(25, U'卜'),
    M(26, U'卩'), M(27, U'厂'), M(28, U'厶'), M(29, U'又'),
    // 3 strokes: 31-67
    M(30, U'口'), M(31, U'囗'), M(32, U'土'), M(33, U'士'), M(34, U'夂'), M(36, U'夕'), M(37, U'大'),
    M(38, U'女'), M(39, U'子'), M(40, U'宀'), M(41, U'寸'), M(42, U'小'), M(43, U'尢'), M(44, U'尸'),
    M(45, U'屮'), M(46, U'山'), M(47, U'巛'), M(48, U'工'), M(49, U'己'), M(50, U'巾'), M(51, U'干'),
    M(52, U'幺'), M(53, U'广'), M(54, U'廴'), M(55, U'廾'), M(56, U'弋'), M(57, U'弓'), M(58, U'彐'),
    M(59, U'彡'), M(60, U'彳'), V(61, U'忄'), V(64, U'扌'), V(85, U'氵'), V(94, U'犭'), V(170, U'⻖'),
    V(163, U'⻏'), V(140, U'艹'),
    // 4 strokes: 68-110
    M(61, U'心'), M(62, U'戈'), M(63, U'戶'), M(64, U'手'), M(65, U'支'), M(66, U'攴'), V(66, U'攵'),
    M(67, U'文'), M(68, U'斗'), M(69, U'斤'), M(70, U'方'), M(71, U'无'), M(72, U'日'), M(73, U'曰'),
    M(74, U'月'), V(130, U'⺼'), M(75, U'木'), M(76, U'欠'), M(77, U'止'), M(78, U'歹'), M(79, U'殳'),
    M(80, U'毋'), M(81, U'比'), M(82, U'毛'), M(83, U'氏'), M(84, U'气'), M(85, U'水'), M(86, U'火'),
    V(86, U'灬'), M(87, U'爫'), M(88, U'父'), M(89, U'爻'), M(90, U'爿'), M(91, U'片'), M(92, U'牙'),
    M(93, U'牜'), M(94, U'犬'), V(125, U'耂'), V(96, U'王'), V(140, U'⺿'), M(162, U'辶'), V(113, U'礻'),
    V(122, U'罓'),
    // 5 strokes: 111-136
    M(96, U'玉'), M(95, U'玄'), M(97, U'瓜'), M(98, U'瓦'), M(99, U'甘'), M(100, U'生'), M(101, U'用'),
    M(102, U'田'), M(103, U'疋'), M(104, U'疒'), M(105, U'癶'), M(106, U'白'), M(107, U'皮'),
    M(108, U'皿'), M(109, U'目'), M(110, U'矛'), M(111, U'矢'), M(112, U'石'), M(113, U'示'),
    M(114, U'禸'), M(115, U'禾'), M(116, U'穴'), M(117, U'立'), V(85, U'氺'), V(145, U'衤'),
    V(122, U'罒'),
    // 6 strokes: 137-166
    M(118, U'竹'), M(119, U'米'), M(120, U'糸'), M(121, U'缶'), M(122, U'网'), M(123, U'羊'),
    M(124, U'羽'), M(125, U'老'), M(126, U'而'), M(127, U'耒'), M(128, U'耳'), M(129, U'聿'),
    M(130, U'肉'), M(131, U'臣'), M(132, U'自'), M(133, U'至'), M(134, U'臼'), M(135, U'舌'),
    M(136, U'舛'), M(137, U'舟'), M(138, U'艮'), M(139, U'色'), M(140, U'艸'), M(141, U'虍'),
    M(142, U'虫'), M(143, U'血'), M(144, U'行'), M(145, U'衣'), M(146, U'襾'), V(146, U'覀'),
    // 7 strokes: 167-186
    M(147, U'見'), M(148, U'角'), M(149, U'言'), M(150, U'谷'), M(151, U'豆'), M(152, U'豕'),
    M(153, U'豸'), M(154, U'貝'), M(155, U'赤'), M(156, U'走'), M(157, U'足'), M(158, U'身'),
    M(159, U'車'), M(160, U'辛'), M(161, U'辰'), M(163, U'邑'), M(164, U'酉'), M(165, U'釆'),
    M(166, U'里'), V(168, U'镸'),
    // 8 strokes: 187-195
    M(167, U'金'), M(168, U'長'), M(169, U'門'), M(170, U'阜'), M(171, U'隶'), M(172, U'隹'),
    M(173, U'雨'), M(174, U'靑'), M(175, U'非'),
    // 9 strokes: 196-207
    M(176, U'面'), M(177, U'革'), M(178, U'韋'), M(179, U'韭'), M(180, U'音'), M(181, U'頁'),
    M(182, U'風'), M(183, U'飛'), M(184, U'食'), V(184, U'飠'), M(185, U'首'), M(186, U'香'),
    // 10 strokes: 208-215
    M(187, U'馬'), M(188, U'骨'), M(189, U'高'), M(190, U'髟'), M(191, U'鬥'), M(192, U'鬯'),
    M(193, U'鬲'), M(194, U'鬼'),
    // 11 strokes: 216-221
    M(195, U'魚'), M(196, U'鳥'), M(197, U'鹵'), M(198, U'鹿'), M(199, U'麥'), M(200, U'麻'),
    // 12 strokes: 222-225
    M(201, U'黃'), M(202, U'黍'), M(203, U'黑'), M(204, U'黹'),
    // 13 strokes: 226-229
    M(205, U'黽'), M(206, U'鼎'), M(207, U'鼓'), M(208, U'鼠'),
    // 14-17 strokes: 230-235
    M(209, U'鼻'), M(210, U'齊'), M(211, U'齒'), M(212, U'龍'), M(213, U'龜'), M(214, U'龠'),
}};

constexpr std::array<int16_t, KANGXI_COUNT + 1> make_main_entries() {
    std::array<int16_t, KANGXI_COUNT + 1> main{};
    for (auto& m : main) m = -1;
    for (int e = 0; e < RADICAL_COUNT; ++e)
        if (!kForms[e].variant) main[kForms[e].kangxi] = static_cast<int16_t>(e);
    // 夊 shares the entry of 夂.
    main[35] = main[34];
    return main;
}
constexpr auto kMainEntries = make_main_entries();

// Every Kangxi radical has exactly one default entry.
constexpr bool every_radical_has_a_main_entry() {
    int mains = 0;
    for (const auto& f : kForms) mains += f.variant ? 0 : 1;
    for (int k = 1; k <= KANGXI_COUNT; ++k)
        if (kMainEntries[k] < 0) return false;
    return mains == KANGXI_COUNT - 1;  // 夂 and 夊 share one
}
static_assert(every_radical_has_a_main_entry());

constexpr RadicalForm kNoForm{0, false, 0};

}  // namespace

const RadicalForm& radical_form(int entry) {
    if (entry < 0 || entry >= RADICAL_COUNT) return kNoForm;
    return kForms[entry];
}

int main_radical_entry(int kangxi) {
    if (kangxi < 1 || kangxi > KANGXI_COUNT) return -1;
    return kMainEntries[kangxi];
}

const std::array<RadicalForm, RADICAL_COUNT>& radical_forms() { return kForms; }

}  // namespace dict
