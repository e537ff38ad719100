/*
 * Supplies the German tooltip texts as one constant table of pointers to string literals; nothing
 * is computed here. The literals have static storage, so readers can hold the pointers without
 * copying and nobody frees them. The number in front of each text is its label number, not its
 * array position: labels 7, 9 and 32 have no text here, so the two drift apart from label 8 on.
 * Code that starts from a label therefore has to convert it before indexing. Umlauts and the
 * multiplication sign stand directly in the literals, so the file's encoding reaches the reader of
 * the text.
 */
#include "gui/Multilingual.h"

// German; entries follow the label order of the translated tables.
namespace kwgui::multilingual::de
{
// Position is what counts, since the compiler ignores the numbers in the comments. Label 6 sits at
// index 6, label 8 at index 7, label 10 at index 8, label 33 at index 30 and label 64 at index 61,
// which makes 62 texts. More texts than kNumTranslated do not compile, while fewer leave null
// pointers at the end. Long texts are split into neighbouring literals that the compiler joins, so
// the space before a closing quote keeps two words apart, and a comma belongs only after the last
// piece. The line break inside a text separates the pressed state from the released one.
const std::array<const char*, kNumTranslated> kTexts{
    /* 0 */ "Drücken: aktiviert das ausgewählte Band.\nLoslassen: umgeht das ausgewählte Band.",
    /* 1 */ "Drücken: spielt das von diesem Band bearbeitete Audio solo ab.\nLoslassen: beendet das Solo.",
    /* 2 */ "Wählen Sie den Filtertyp für dieses Band.",
    /* 3 */ "Stellen Sie die Filtersteilheit ein. Höhere Werte erzeugen steilere Kurven.",
    /* 4 */ "Wählen Sie den Stereomodus für dieses Band.",
    /* 5 */ "Stellen Sie die Mittenfrequenz für dieses Band ein.",
    /* 6 */ "Stellen Sie die Verstärkung für dieses Band ein.",
    /* 8 */
    "Stellen Sie den Q-Faktor des ausgewählten Frequenzbands ein. Je größer der Q-Wert, desto schmaler ist die "
    "Bandbreite.",
    /* 10 */ "Wechseln Sie die Bänder mit den Pfeilen links/rechts.",
    /* 11 */
    "Drücken: aktiviert die dynamische Bearbeitung für dieses Band.\nLoslassen: deaktiviert die dynamische "
    "Bearbeitung.",
    /* 12 */ "Drücken: aktiviert den automatischen Schwellenwert.\nLoslassen: übernimmt den gelernten Schwellenwert.",
    /* 13 */ "Setzt dieses Band auf die Standardeinstellungen zurück.",
    /* 14 */
    "Drücken: umgeht die dynamische Bearbeitung für dieses Band.\nLoslassen: nimmt die dynamische Bearbeitung "
    "wieder auf.",
    /* 15 */ "Drücken: spielt den Sidechain-Eingang dieses Bands solo ab.\nLoslassen: beendet das Solo.",
    /* 16 */
    "Drücken: aktiviert den relativen Schwellenwertmodus der dynamischen Bearbeitung.\nLoslassen: verwendet "
    "den absoluten Schwellenwert.",
    /* 17 */ "Tauscht den Stereomodus der Sidechain.",
    /* 18 */ "Stellen Sie den dynamischen Schwellenwert für dieses Band ein.",
    /* 19 */ "Stellen Sie die Knie-Breite der dynamischen Bearbeitung ein. Die tatsächliche Breite ist Wert × 60 dB.",
    /* 20 */ "Stellen Sie die Attack-Zeit der dynamischen Bearbeitung ein.",
    /* 21 */ "Stellen Sie die Release-Zeit der dynamischen Bearbeitung ein.",
    /* 22 */ "Stellen Sie die Mittenfrequenz des Sidechain-Bandpassfilters ein.",
    /* 23 */ "Stellen Sie den Q-Faktor des Sidechain-Bandpassfilters ein.",
    /* 24 */ "Drücken: aktiviert den externen Sidechain-Eingang.\nLoslassen: verwendet die interne Sidechain.",
    /* 25 */
    "Drücken: aktiviert die statische Gain-Kompensation. SGC schätzt die Verstärkung, beeinflusst aber nicht "
    "die Dynamik.\nLoslassen: deaktiviert sie.",
    /* 26 */ "Drücken: umgeht das Plugin.",
    /* 27 */ "Skaliert alle Gain-Parameter.",
    /* 28 */ "Drücken: kehrt die Phase des Ausgangssignals um.\nLoslassen: stellt die ursprüngliche Phase wieder her.",
    /* 29 */
    "Drücken: aktiviert die automatische Gain-Kompensation. AGC ist genau, beeinflusst aber die "
    "Dynamik.\nLoslassen: deaktiviert sie.",
    /* 30 */ "Drücken: misst die Lautheit von Ein- und Ausgang.\nLoslassen: aktualisiert die Ausgangsverstärkung.",
    /* 31 */ "Stellen Sie die Ausgangsverstärkung ein.",
    /* 33 */ "Stellen Sie den Modus des Eingangs-Spektrumanalysators ein. FRZ friert die Anzeige ein.",
    /* 34 */ "Stellen Sie den Modus des Ausgangs-Spektrumanalysators ein. FRZ friert die Anzeige ein.",
    /* 35 */ "Stellen Sie den Modus des Sidechain-Spektrumanalysators ein. FRZ friert die Anzeige ein.",
    /* 36 */ "Stellen Sie die Abklinggeschwindigkeit des Spektrumanalysators ein.",
    /* 37 */ "Stellen Sie die Neigung des Spektrumanalysators ein. Beeinflusst das Audio nicht.",
    /* 38 */ "Stellen Sie die Lookahead-Zeit der Sidechain ein (erhöht die Latenz).",
    /* 39 */ "Stellen Sie die RMS-Länge ein. Ein längerer RMS glättet Attack und Release.",
    /* 40 */ "Stellen Sie die Glätte des Release ein.",
    /* 41 */
    "Drücken: aktiviert den High-Quality-Modus. Dynamische Bearbeitung pro Sample verringert "
    "Artefakte.\nLoslassen: deaktiviert ihn.",
    /* 42 */ "Blendet die Kollisionserkennung ein oder aus.",
    /* 43 */ "Stellen Sie den Bereich der Kollisionserkennung ein.",
    /* 44 */ "Stellen Sie die Helligkeit der Kollisionserkennung ein.",
    /* 45 */ "Wählen Sie die Filterstruktur.",
    /* 46 */
    "Drücken: aktiviert den Zero-Latency-Modus. Verringert die Latenz, kann aber die Dynamik "
    "beeinflussen.\nLoslassen: deaktiviert ihn.",
    /* 47 */ "Wählen Sie die Zielkurve: Side (gelernt), Preset (Datei) oder Flat (-4,5 dB/Okt).",
    /* 48 */ "Stellen Sie die Gewichtung beim Lernen der Kurve ein. Höhere Werte betonen laute Signale.",
    /* 49 */ "Klicken, um das Lernen der Kurve zu starten.",
    /* 50 */ "Klicken, um die aktuelle Zielkurve als Preset zu speichern.",
    /* 51 */ "Stellen Sie die Glätte der Differenzkurve ein.",
    /* 52 */ "Stellen Sie die Neigung der Differenzkurve ein.",
    /* 53 */ "Wählen Sie den Anpassungsalgorithmus: LD (schnell), GN (empfohlen), GN+ (langsam, steilere Flanken).",
    /* 54 */ "Klicken, um die Kurvenanpassung zu starten.",
    /* 55 */
    "Stellen Sie die Anzahl der Bänder für die Kurvenanpassung ein. Das Modell schlägt den optimalen Wert "
    "vor.",
    /* 56 */ "Wählen Sie die dB-Skala für den Filterfrequenzgang (links) und die Analysatoren (rechts).",
    /* 57 */ "Öffnet das Equalizer-Match-Fenster. Schritte: 1. Kurve wählen 2. Lernen 3. Anpassen 4. Einpassen.",
    /* 58 */ "Standard-Equalizer-Struktur. Analogähnlicher Frequenzgang. Gut für Modulation.",
    /* 59 */ "Standard-Frequenzweichen-Struktur. Mehr Phasenverschiebung. Gut für schnelle Modulation.",
    /* 60 */ "Parallele Peak-/Shelf-Filter. Der Frequenzgang weicht von der Anzeige ab. Gut für Modulation.",
    /* 61 */ "Minimalphasig mit Korrekturen. Analogähnlicher Frequenzgang. Nicht für Modulation.",
    /* 62 */
    "Minimalphasig mit Korrekturen. Analoger Amplitudengang, weniger Phasenverschiebung in den Höhen. Nicht "
    "für Modulation.",
    /* 63 */ "Analoger Amplitudengang, Nullphase. Nicht für Modulation. Dynamik deaktiviert.",
    /* 64 */ "Doppelklick: öffnet die UI-Einstellungen.",
};
} // namespace kwgui::multilingual::de
