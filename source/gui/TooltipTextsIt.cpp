/*
 * Provides the Italian tooltip texts as read-only data, one pointer per translated label, with no
 * logic of its own. The array owns nothing: its elements point to literals that exist without any
 * allocation, so it can be read from any thread once initialised. Places in the array are
 * consecutive although the label numbers are not, because 7, 9 and 32 have no text. Names such as
 * Side, Preset, Flat, FRZ, LD, GN and GN+ stay untranslated inside the Italian sentences, as they
 * do in the German and Spanish tables.
 */
#include "gui/Multilingual.h"

// Italian; entries follow the label order of the translated tables.
namespace kwgui::multilingual::it
{
// A constant at namespace scope is private to its source file unless an extern declaration comes
// first, so other files can link to this table only if the included header declares it that way.
// To find a text, subtract the skipped labels below it: label 24 loses two and is at index 22,
// label 64 loses three and is at index 61. To add a label, put its text at the same place in every
// language and raise kNumTranslated with it; a table left one short still compiles and ends in a
// null pointer. Apostrophes need no escape here, but a double quote would.
const std::array<const char*, kNumTranslated> kTexts{
    /* 0 */ "Premi: attiva la banda selezionata.\nRilascia: bypassa la banda selezionata.",
    /* 1 */ "Premi: ascolta in solo l'audio elaborato da questa banda.\nRilascia: disattiva il solo.",
    /* 2 */ "Seleziona il tipo di filtro per questa banda.",
    /* 3 */ "Imposta la pendenza del filtro. Valori più alti creano curve più ripide.",
    /* 4 */ "Scegli la modalità stereo per questa banda.",
    /* 5 */ "Imposta la frequenza centrale per questa banda.",
    /* 6 */ "Regola il guadagno per questa banda.",
    /* 8 */ "Regola il fattore Q della banda selezionata. Più alto è il Q, più stretta è la larghezza di banda.",
    /* 10 */ "Scegli la banda di frequenza con le frecce sinistra/destra.",
    /* 11 */ "Premi: attiva l'elaborazione dinamica per questa banda.\nRilascia: disattiva l'elaborazione dinamica.",
    /* 12 */ "Premi: attiva la soglia automatica.\nRilascia: applica la soglia appresa.",
    /* 13 */ "Ripristina le impostazioni predefinite di questa banda.",
    /* 14 */ "Premi: bypassa l'elaborazione dinamica per questa banda.\nRilascia: riattiva l'elaborazione dinamica.",
    /* 15 */ "Premi: ascolta in solo l'ingresso side-chain di questa banda.\nRilascia: disattiva il solo.",
    /* 16 */
    "Premi: attiva la modalità soglia relativa per l'elaborazione dinamica.\nRilascia: usa la soglia assoluta.",
    /* 17 */ "Inverti la modalità stereo del side-chain.",
    /* 18 */ "Imposta la soglia dinamica per questa banda.",
    /* 19 */ "Regola l'ampiezza del ginocchio per l'elaborazione dinamica. L'ampiezza effettiva è valore × 60 dB.",
    /* 20 */ "Imposta il tempo di attacco per l'elaborazione dinamica.",
    /* 21 */ "Imposta il tempo di rilascio per l'elaborazione dinamica.",
    /* 22 */ "Imposta la frequenza centrale del filtro passa-banda del side-chain.",
    /* 23 */ "Regola il Q del filtro passa-banda del side-chain.",
    /* 24 */ "Premi: attiva l'ingresso side-chain esterno.\nRilascia: usa il side-chain interno.",
    /* 25 */
    "Premi: attiva la compensazione statica del guadagno. La SGC stima il guadagno ma non influisce sulla "
    "dinamica.\nRilascia: disattivala.",
    /* 26 */ "Premi: bypassa il plugin.",
    /* 27 */ "Scala tutti i parametri di guadagno.",
    /* 28 */ "Premi: inverti la fase del segnale in uscita.\nRilascia: ripristina la fase originale.",
    /* 29 */
    "Premi: attiva la compensazione automatica del guadagno. L'AGC è precisa ma influisce sulla "
    "dinamica.\nRilascia: disattivala.",
    /* 30 */ "Premi: misura la loudness di ingresso/uscita.\nRilascia: aggiorna il guadagno in uscita.",
    /* 31 */ "Imposta il guadagno in uscita.",
    /* 33 */ "Imposta la modalità dell'analizzatore di spettro in ingresso. FRZ blocca la visualizzazione.",
    /* 34 */ "Imposta la modalità dell'analizzatore di spettro in uscita. FRZ blocca la visualizzazione.",
    /* 35 */ "Imposta la modalità dell'analizzatore di spettro del side-chain. FRZ blocca la visualizzazione.",
    /* 36 */ "Regola la velocità di decadimento dell'analizzatore di spettro.",
    /* 37 */ "Imposta la pendenza dell'analizzatore di spettro. Non influisce sull'audio.",
    /* 38 */ "Imposta il tempo di lookahead del side-chain (aggiunge latenza).",
    /* 39 */ "Imposta la lunghezza RMS. Un RMS più lungo rende più morbidi attacco e rilascio.",
    /* 40 */ "Regola la morbidezza del rilascio.",
    /* 41 */
    "Premi: attiva la modalità alta qualità. L'elaborazione dinamica per campione riduce gli "
    "artefatti.\nRilascia: disattivala.",
    /* 42 */ "Mostra o nascondi il rilevamento delle collisioni.",
    /* 43 */ "Imposta l'area del rilevamento delle collisioni.",
    /* 44 */ "Regola la luminosità del rilevamento delle collisioni.",
    /* 45 */ "Seleziona la struttura dei filtri.",
    /* 46 */
    "Premi: attiva la modalità a latenza zero. Riduce la latenza ma può influire sulla "
    "dinamica.\nRilascia: disattivala.",
    /* 47 */ "Seleziona la curva di destinazione: Side (appresa), Preset (file) o Flat (-4,5 dB/oct).",
    /* 48 */ "Imposta il peso dell'apprendimento della curva. Valori più alti privilegiano i segnali forti.",
    /* 49 */ "Fai clic per avviare l'apprendimento della curva.",
    /* 50 */ "Fai clic per salvare la curva di destinazione attuale come preset.",
    /* 51 */ "Regola la morbidezza della curva di differenza.",
    /* 52 */ "Imposta la pendenza della curva di differenza.",
    /* 53 */ "Seleziona l'algoritmo di adattamento: LD (veloce), GN (consigliato), GN+ (lento, pendenze maggiori).",
    /* 54 */ "Fai clic per avviare l'adattamento della curva.",
    /* 55 */ "Imposta il numero di bande per l'adattamento della curva. Il modello suggerisce il valore ottimale.",
    /* 56 */ "Seleziona la scala in dB per la risposta dei filtri (sinistra) e per gli analizzatori (destra).",
    /* 57 */ "Apri il pannello Equalizer Match. Passi: 1. Seleziona la curva 2. Apprendi 3. Regola 4. Adatta.",
    /* 58 */ "Struttura di equalizzatore standard. Risposta di tipo analogico. Adatta alla modulazione.",
    /* 59 */ "Struttura crossover standard. Maggiore rotazione di fase. Adatta alla modulazione veloce.",
    /* 60 */ "Filtri peak/shelf in parallelo. La risposta differisce dalla visualizzazione. Adatta alla modulazione.",
    /* 61 */ "Fase minima con correzioni. Risposta di tipo analogico. Non adatta alla modulazione.",
    /* 62 */
    "Fase minima con correzioni. Ampiezza analogica, minore rotazione di fase sugli acuti. Non adatta alla "
    "modulazione.",
    /* 63 */ "Ampiezza analogica, fase zero. Non adatta alla modulazione. Dinamica disattivata.",
    /* 64 */ "Doppio clic: apri le impostazioni dell'interfaccia utente (UI Settings).",
};
} // namespace kwgui::multilingual::it
