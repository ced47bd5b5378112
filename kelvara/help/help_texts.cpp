/*
 * Lays out the two help pictures through a HelpWriter and supplies two plain texts for the about
 * windows. The drawing functions run from top to bottom: position, size, weight, underline and
 * colour stay as last set, so each statement depends on those before it. Item and its two
 * shorthands print the menu entries and leave dark blue, normal weight behind. Most text flows
 * down from the line above, but a few headings stand at fixed heights. Both drawing functions
 * return the text the writer has gathered.
 */
#include "help/help_texts.h"

#include "help/help_writer.h"

namespace kelvara {

namespace {

// In the main help dark blue marks headings and descriptions, light blue the menu entries and
// plain paragraphs; in the search help light blue is used for the entry headings and red for the
// section headings.
constexpr Colour kLightBlue = Rgb(0, 0, 255);
constexpr Colour kDarkBlue = Rgb(0, 0, 100);
constexpr Colour kTitle = Rgb(200, 0, 200);
constexpr Colour kRule = Rgb(0, 0, 200);
constexpr Colour kRed = Rgb(204, 0, 0);
constexpr Colour kLinkColour = Rgb(0, 200, 200);
constexpr Colour kGreen = Rgb(0, 170, 0);

// The literals must reach this as UTF-8 bytes, so the source has to be saved and compiled as
// UTF-8.
QString T(const char *text) { return QString::fromUtf8(text); }

// A heading or item in one colour, continued in the same line by its description in dark blue;
// further description lines follow, each starting at `indent`.
void Item(HelpWriter &w, Colour colour, bool isBold, const char *name, std::initializer_list<const char *> lines,
          int indent = 0)
{
    // run leaves the position behind the name, so the first description line goes on right there,
    // wherever the name ends; indent does not apply to it.
    w.colour(colour).bold(isBold).run(T(name));
    w.colour(kDarkBlue).bold(false);
    bool first = true;
    for (const char *line : lines) {
        // line has put the position back to x = 0, so each further line has to be moved to the
        // indent again.
        if (!first) w.atX(indent);
        w.line(T(line));
        first = false;
    }
    // With no description nothing has ended the name's line yet. The empty line does that; without
    // it the next entry would be printed on behind this name, as after the headings given an empty
    // list.
    if (first) w.line(QString());
}

void Heading(HelpWriter &w, const char *name, std::initializer_list<const char *> lines, int indent = 0)
{
    Item(w, kDarkBlue, true, name, lines, indent);
}

void Entry(HelpWriter &w, const char *name, std::initializer_list<const char *> lines, int indent = 0)
{
    Item(w, kLightBlue, false, name, lines, indent);
}

} // namespace

QString DrawMainHelp(Surface &picture)
{
    HelpWriter w(picture);
    // The size is set before printing because the writer works out both the baseline and the line
    // advance from the current font.
    w.at(70, 10).size(20).bold(true).underline(false).colour(kTitle).line(T("Kelvara　Ver.2.10 のご説明"));
    w.rule(60, 40, 550, 43, kRule);

    // The caption comes from the shared constant, so the help names the start button by the same
    // text.
    w.size(11).at(10, 60).bold(true).colour(kRed).run(QStringLiteral("[%1]").arg(kStartButtonCaption));
    w.bold(false).colour(kDarkBlue).line(T("をクリックして始まりました。"));

    w.at(10, 100).bold(true).underline(true).colour(kDarkBlue).line(T("地図模型 型紙製作の流れ"));
    w.bold(false).underline(false).colour(kLightBlue);
    for (const char *line : {
             "　メニューの [隣接図検索 ] → [対象範囲指定 ] → [描画操作 ] → [型紙ファイル ]",
             "　と順番に進めば、型紙が出来上がります。",
             "　[描画操作 ] は飛ばしても構いませんが、標高の段は色の変わり目で分けて",
             "　いますので、段が抜け落ちることがあります。確認のため、一度は等高線を",
             "　描画してみることをお勧めします。",
             "　段が抜けていたら隣接図検索に戻って、等高間隔を少し上げ下げしてみて",
             "　ください。[ｺﾝﾄﾗｽﾄの拡張] を使うと、それだけでうまく分かれることも",
             "　よくあります。",
         })
        w.line(T(line));

    // A fixed height that does not follow the paragraph above: lines added there, or a larger
    // size, can run into this heading.
    w.at(10, 250).bold(true).underline(true).colour(kDarkBlue).line(T("メニューのご説明"));
    w.underline(false);

    // Fixed at y = 270 because the link in this line is matched against a fixed rectangle, 268 to
    // 286 in height. If this line moves, kLinkTop and kLinkBottom must move with it.
    w.at(0, 270).bold(true).colour(kDarkBlue).run(T("　[隣接図検索 ]"));
    w.bold(false).run(T("・・・"));
    // The link stands at the left end of the rectangle in which a press opens the search help.
    w.atX(kLinkLeft).underline(true).colour(kLinkColour).run(T("隣接図フォーム"));
    // The underline ends here so that only the link's own words carry it. Their right end depends
    // on the font, while kLinkRight stays at 256.
    w.underline(false).colour(kDarkBlue).line(T("を表示します。"));
    w.line(T("                           右下の同名ボタンをクリックしても同じ動作をします。"));
    w.blank();

    // The first description follows the heading directly; the second and third start at x = 150,
    // the indent passed last.
    Heading(w, "　[ 対象範囲指定 ]",
            {"・・・読み込んだ図から型紙にする範囲を決めます。",
             "最初の項目以外は、左ボタンを押すと枠が出ますので、ドラッグして",
             "位置を決めてください。範囲が決まると型紙情報を表示します。"},
            150);
    Entry(w, "　  [ 最後の１枚をそのまま ]",
          {"・・・最後に読んだ１枚をそのまま使います。", "１枚だけの時もこれを選んでください。"}, 200);
    Entry(w, "　  [ 横位置2.5万図の範囲 ]", {"・・・２．５万図を横位置にした範囲です。"});
    Entry(w, "　　[ 縦位置2.5万図の範囲 ]",
          {"・・・２．５万図を縦位置にした範囲です。余白が出ないよう、",
           "周りの図も十分に読み込んでおいてください。"},
          200);
    Entry(w, "　　[ 横位置優先の任意 ]",
          {"・・・大きさを指定します。範囲が広いほど", "縮尺の分母が大きくなります。"}, 200);
    Entry(w, "　　[ 縦位置優先の任意 ]", {"・・・同じく縦位置で大きさを指定します。"});
    w.blank();

    Heading(w, "　[描画操作 ]", {"・・・画面上のお楽しみです。型紙作りだけなら飛ばしても結構です。"});
    Entry(w, "　　[ 等高線付加 ]", {"・・・範囲を決めなくても使えるのは等高線の機能だけです。"});
    Entry(w, "　　[ 等高線無し画像の再描画 ]", {"・・・等高線を付ける前の画像に戻します。"});
    Entry(w, "　　[ 等高線付き画像の再描画 ]", {"・・・等高線付きの画像をもう一度描きます。"});
    Entry(w, "　　[ 型紙決定前の画像の再描画 ]", {"・・・型紙を決める前に戻し、範囲を選び直せます。"});
    w.blank();
    Entry(w, "　　[ 指定標高のみ（型紙印刷はこうなる） ]", {"・・・段ごとの型紙の確認用です。印刷はできません。"});
    w.blank();
    Entry(w, "　　[ ３Ｄ描画もどき ]", {"・・・出来上がりをささやかに予想してみる機能です。"});
    Entry(w, "　　[ 切り抜き部品を積み重ねて見る… ]",
          {"・・・型紙を展開するか *.kpx を読むと使えます。",
           "切り抜いた部品を板の厚さで積み重ねた姿を、ドラッグで回して、",
           "つまみで上下に離して眺められます。"},
          200);

    w.blank();
    Heading(w, "　[型紙ファイル ]", {});
    Entry(w, "　　[ 型紙の色別展開保存(*.kpx)と印刷 ]",
          {"・・・段ごとの型紙を",
           "ビットマップファイルと *.kpx ファイルに保存します。",
           "印刷は一括でも後からでも、全部でも段ごとでも出来ます。"},
          200);
    Entry(w, "　　[ 展開まえ型紙原図の保存(*.kpm) ]", {"・・・型紙が決まったら *.kpm で保存できます。"});
    Entry(w, "　　[ 切り抜き線の書き出し… ]",
          {"・・・型紙を展開するか *.kpx を読むと使えます。",
           "レーザー加工機やカッティングプロッタ用に、",
           "段ごとの切り抜き線・貼り合わせ線・部品番号・",
           "位置合わせ穴を SVG と DXF で書き出します。",
           "手持ちの板に部品を並べたファイルも作れます。",
           "中抜きにすると、上の段に隠れる所を縁だけ残してくり抜き、",
           "細い枠は額縁のように辺ごとに分けて、板を節約します。"},
          200);
    Entry(w, "　　[ 型紙ロード ]",
          {"・・・読み込んだ型紙でも描画は出来ますが、倍率の変更や",
           "型紙の解除は出来ません。"},
          200);
    // Printed directly instead of through Entry, since name and description share one colour here.
    w.colour(kGreen).bold(false);
    w.line(T("　　　[ ＊．ｋｐｍ ファイル ]・・・展開と印刷のもとになる原図です。"));
    w.line(T("　　　[ ＊．ｋｐｘ ファイル ]・・・段ごとの型紙を一度に見たり印刷したり出来ます。"));
    w.blank();

    Heading(w, "　[ ヘルプ ]", {});
    Entry(w, "　　[ ご説明申上げます ]", {"・・・・この能書きです。"});
    Entry(w, "　　[ 立体模型について ]", {"・・・バージョン情報と模型作りの材料などのご案内です。"});
    w.blank();
    Heading(w, "　[ 終　了 ]", {"・・・おなごり惜しゅう存じますが御いとま申し上げます。"});

    w.blank();
    // Only x is set, so this heading follows the list above at whatever height it ended, unlike
    // the headings placed with at.
    w.atX(10).bold(true).underline(true).colour(kDarkBlue).line(T("その他の機能"));
    w.bold(false).underline(false).colour(kLightBlue);
    for (const char *line : {
             "　メイン画面の右中ほどにある図名の升目をクリックすると、隣接図検索に",
             "　戻らなくても１枚ずつ追加して描画します。",
             "　右下の [ｺﾝﾄﾗｽﾄの拡張] 枠で [段彩拡張] を選び、指示に従って図名を",
             "　クリックすると、描画済みの図の最高標高がこげ茶色になるよう描き直します。",
             "　起伏の少ない地域を選んだ時にどうぞ。",
             "　型紙情報の枠の [板厚から間隔…] は、使う板の厚さと高さの強調から",
             "　等高間隔を計算し、隣接図検索の等高間隔に入れます。地図を開き直すと",
             "　その間隔で描かれます。",
             "　国土地理院の新しい標高データ(基盤地図情報 DEM)は、隣接図検索の",
             "　[取込 ] → [基盤地図DEMの取り込み… ] で *.mem に変換して使えます。",
         })
        w.line(T(line));
    // The line above has already advanced by the larger font's height; from here on the lines are
    // set closer together.
    w.size(9).colour(kDarkBlue);
    w.line(T("　　※まだ描画していない図もクリックできますが、その最低・最高標高が描画済みの"));
    w.line(T("　　　範囲を外れていると黒く塗られます。その時は隣接図検索からやり直してください。"));
    return w.text();
}

QString DrawSearchHelp(Surface &picture)
{
    HelpWriter w(picture);
    w.at(30, 10).size(15).bold(true).underline(false).colour(kTitle).line(T("Kelvara　隣接図検索 Ver.2 のご説明"));
    w.rule(30, 30, 470, 33, kRule);
    w.at(10, 50).size(11).bold(true).underline(true).colour(kRed).line(T("メニューのご説明"));

    w.size(10).underline(false).atX(0);
    // Unlike Item, this puts the heading on a line of its own and the description below it. The
    // indentation comes from the full-width spaces in the texts, as each line starts at x = 0.
    const auto entry = [&w](const char *heading, std::initializer_list<const char *> lines) {
        w.blank();
        w.bold(true).colour(kLightBlue).line(T(heading));
        w.bold(false).colour(kDarkBlue);
        for (const char *line : lines) w.line(T(line));
    };
    entry("　[ 設定 ]",
          {"　　　フリーソフト「カシミール」をインストール済みの方や、国土地理院の",
           "　　　５０ｍメッシュ標高ファイル(*.mem)をお使いになれる方は、フォルダーを",
           "　　　開いて kash.exe と *.mem をクリックしてください。記録されます。"});
    entry("　[ 取込 ] → [ 基盤地図DEMの取り込み… ]",
          {"　　　国土地理院の基盤地図情報 数値標高モデル(*.xml か、その *.zip)を",
           "　　　選ぶと、５０ｍメッシュの *.mem に変換して地図フォルダーに入れ、",
           "　　　「持っている」にします。書いた図と読めなかったファイルを報告します。"});
    entry("　[ ヘルプ ] → [ 隣接図検索の説明 ]", {"　　　この能書きです。"});
    entry("　[ ヘルプ ] → [ ｶｼﾐｰﾙとは？ ]", {"　　　フリーソフト「カシミール」のサイトのご案内など。"});
    entry("　[ 終了 ] → [ 全終了 ]", {"　　　更新されたデータを保存して終了します。"});
    entry("　[ 終了 ] → [ やりなおし ]", {"　　　描画した地図を消して、検索からやり直すかどうかを尋ねます。"});
    w.blank();

    w.atX(10).size(11).bold(true).underline(true).colour(kRed).line(T("使い方のご説明"));
    w.blank();
    w.size(9).bold(false).underline(false).colour(kDarkBlue);
    // The text is one string whose CRs the writer turns into new lines; nothing wraps, so every
    // break is set by hand. Two CRs in a row make an empty line: the first paragraph prints as
    // seven lines, the fourth empty, and the blank after it makes eight.
    const auto paragraph = [&w](const char *text) {
        w.line(T(text));
        w.blank();
    };
    paragraph("　検索したい図名を入力してください。図名の一部(「富士」で「富士山」)や\r"
              "　図葉コード(533805 など)でも探せます。正しい図名でも国土地理院のリストと\r"
              "　表記が違っていることがあります。「ケ」とか「の」とかがクセモノです。\r"
              "\r"
              "　当てはまる図がいくつもあると「こんなん出ました」の一覧が開きます。\r"
              "　目的の図名をダブルクリックすると、その図に決まります。見つからない\r"
              "　時はメッセージに従ってください。");
    paragraph("　見つかると中央にその図名が、周りの升目に隣接する図名が表示されます。\r"
              "　持っている図は白地に黒、持っていない図は暗い地で表示されます。\r"
              "　右上の枠には中央の図の図葉コードが表示されます。");
    paragraph("　持っている・いないのデータを変えるには、図名を「持っている」か「ない」の\r"
              "　枠へドラッグしてください。隣の図をダブルクリックすると中央に移りますので、\r"
              "　隣から隣へと辿って行けます。地図を読み込んだ後でも同じです。\r"
              "　カシミールの起動は、インストールされていることが前提です。");
    paragraph("　Kelvara で地図を見たり型紙を作ったりするには右側の枠を使います。\r"
              "　まず等高間隔を決めてください。１枚ならその図名を枠へドラッグします。\r"
              "　複数なら図名を１つずつ右クリックし(文字が赤くなります)、枠をダブル\r"
              "　クリックします。もう一度右クリックすると選択を外せます。赤い図名が\r"
              "　ないまま枠をクリックすると、何をすればよいかをお知らせします。\r"
              "　メイン画面にも隣接図名が表示され、そこをクリックすると追加で読み込みます。\r"
              "　　　　　　　　　　　　　　　　　　　　　　　　そんなところですかね。");
    return w.text();
}

// The adjacent literals join into one string, so each line but the last needs its own CR; without
// it two lines would run together.
QString ModelBuildingTips()
{
    return T("・まず型紙を印刷します。枚数が多いと\r"
             "　少々時間がかかります。\r"
             "・一番下の段は発泡スチロール板などに\r"
             "　貼っておくと、後で反りません。\r"
             "・他の型紙は厚紙やコルクシート、塩ビ\r"
             "　シートに貼って推奨の厚さにします。\r"
             "・目の錯覚で高さは低く見えるので\r"
             "   厚みを1.4倍位にした方が実感が増します。\r"
             "・２段目から切り抜いて貼り重ねます。\r"
             "　ここは根気の勝負です。\r"
             "・強力なスプレーのりがお勧め。水性の\r"
             "　のりは反りの元です。\r"
             "・完成したら眺めてニンマリ、皆に自慢！\r"
             "・道具／材料の説明\r"
             "　①PCとプリンタ ②カッターマット\r"
             "　③定規 ④カッター ⑤厚紙かコルク\r"
             "　⑥スプレーのり ⑦スティックのり\r"
             "　⑧古新聞 ⑨型紙 ⑩発泡スチロール板\r"
             "　　(厚さ5mm位)");
}

// Holds no CR, unlike the tips: the literals join into a single paragraph, and breaking it into
// lines is left to whatever shows it.
QString ViewerAboutText()
{
    return T("「カシミール」は作者の方がフリーで公開しておられるソフトで、国土地理院の"
             "数値地図をいろいろに楽しめます。フリーにして頂いて感謝、感謝！"
             "まだの方は下記のサイトへどうぞ。");
}

} // namespace kelvara
