<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja" sourcelanguage="ja">
<context>
    <name>PunchTexts</name>
    <message>
        <source>%1
出勤 %2 を記録しました。</source>
        <translation type="unfinished">%1
しゅっきん（しごとを はじめる） %2 を きろくしました。</translation>
    </message>
    <message>
        <source>%1
退勤 %2 を記録しました。本日の勤務 %3</source>
        <translation type="unfinished">%1
たいきん（しごとを おわる） %2 を きろくしました。きょう はたらいた じかん %3</translation>
    </message>
    <message>
        <source>%1番目の欄の従業員</source>
        <translation type="unfinished">%1ばんめ の ひと</translation>
    </message>
    <message>
        <source>%1さん</source>
        <translation type="unfinished">%1さん</translation>
    </message>
    <message>
        <source>%1の今回の勤務は%2時間を超えています。退勤のし忘れかもしれないため、オーナーが確認するよう勤務記録に印を付けました。勤務時間は打刻のとおりに記録しています。</source>
        <translation type="unfinished">%1 は こんかい %2じかん より ながく はたらきました。たいきん を わすれた かもしれません。オーナーが たしかめます。じかん は おした とおりに きろくしました。</translation>
    </message>
    <message>
        <source>%1の出勤時刻「%2」を読み取れませんでした。退勤と勤務日数は記録しましたが、この勤務の時間は0分としています。オーナーがこの勤務の時間を手で修正する必要があります。</source>
        <translation type="unfinished">%1 の しゅっきん の じかん「%2」が よめませんでした。たいきん と はたらいた ひ は きろくしました。でも じかん は 0ぷん です。オーナーが なおします。</translation>
    </message>
    <message>
        <source>出勤は記録しましたが、出退勤記録ファイルに書き込めませんでした。</source>
        <translation type="unfinished">しゅっきん は きろくしました。でも きろくの ファイルに かけませんでした。</translation>
    </message>
    <message>
        <source>退勤は記録しましたが、出退勤記録ファイルに書き込めませんでした。</source>
        <translation type="unfinished">たいきん は きろくしました。でも きろくの ファイルに かけませんでした。</translation>
    </message>
    <message>
        <source>%1：有給休暇は年5日以上取ることになっています。%2までに、あと%3日です。</source>
        <translation type="unfinished">%1：有給休暇は、1年に5日以上休むことになっています。%2までに、あと%3日休んでください。</translation>
    </message>
    <message>
        <source>%1、今週はすでに%2働いています。留学生が働けるのは週%3時間までです。</source>
        <translation type="unfinished">%1、こんしゅうは もう %2 はたらいています。りゅうがくせいが はたらけるのは 1しゅうかんに %3じかん までです。</translation>
    </message>
    <message>
        <source>修正依頼</source>
        <translation type="unfinished">なおして ください</translation>
    </message>
    <message>
        <source>%1
直してほしい打刻と、本当の時刻、理由を入れてください。オーナーが確かめるまで、記録は変わりません。</source>
        <translation type="unfinished">%1
なおしたい だこく と、ほんとうの じかん、りゆう を いれて ください。オーナーが たしかめる まで、きろく は かわりません。</translation>
    </message>
    <message>
        <source>出勤</source>
        <translation type="unfinished">しゅっきん（しごとを はじめる）</translation>
    </message>
    <message>
        <source>退勤</source>
        <translation type="unfinished">たいきん（しごとを おわる）</translation>
    </message>
    <message>
        <source>本当の時刻</source>
        <translation type="unfinished">ほんとうの じかん</translation>
    </message>
    <message>
        <source>理由</source>
        <translation type="unfinished">りゆう</translation>
    </message>
    <message>
        <source>依頼する</source>
        <translation type="unfinished">おくる</translation>
    </message>
    <message>
        <source>やめる</source>
        <translation type="unfinished">やめる</translation>
    </message>
    <message>
        <source>理由を入れてください。</source>
        <translation type="unfinished">りゆう を いれて ください。</translation>
    </message>
    <message>
        <source>これから先の時刻は依頼できません。</source>
        <translation type="unfinished">これから さき の じかん は おくれません。</translation>
    </message>
    <message>
        <source>%1
修正依頼を受け付けました。オーナーが確かめます。</source>
        <translation type="unfinished">%1
なおして ください を うけつけました。オーナーが たしかめます。</translation>
    </message>
</context>
</TS>
