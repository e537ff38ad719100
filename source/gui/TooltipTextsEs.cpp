/*
 * Holds the Spanish tooltip texts in a constant array that is filled from string literals and
 * needs no set-up call. Meaning is tied to order alone: a text is found by its place in the list,
 * and the numbers in the comments only help a person match it with its label. Since labels 7, 9
 * and 32 are skipped, a label above 7 is one, two or three higher than its place. The texts
 * address the user informally, and most two-state buttons get one line for pressing and one for
 * releasing; new texts should keep that pattern.
 */
#include "gui/Multilingual.h"

// Spanish; entries follow the label order of the translated tables.
namespace kwgui::multilingual::es
{
// Inserting, removing or swapping a text changes what every affected place means, so the same step
// is needed in each table that shares this order. For example, label 31 is at index 29 because 7
// and 9 are skipped, and label 33 follows at index 30 because 32 is skipped too. A comma forgotten
// between two texts still compiles: the literals merge into one tip, every later text moves up one
// place and the last element becomes null. In the text for label 19 the stored value is multiplied
// by 60 dB, so 0.5 means a knee 30 dB wide.
const std::array<const char*, kNumTranslated> kTexts{
    /* 0 */ "Presiona: activa la banda seleccionada.\nSuelta: omite la banda seleccionada.",
    /* 1 */ "Presiona: escucha en solo el audio procesado por esta banda.\nSuelta: desactiva el solo.",
    /* 2 */ "Selecciona el tipo de filtro para esta banda.",
    /* 3 */ "Ajusta la pendiente del filtro. Los valores altos crean curvas más pronunciadas.",
    /* 4 */ "Elige el modo estéreo para esta banda.",
    /* 5 */ "Ajusta la frecuencia central de esta banda.",
    /* 6 */ "Ajusta la ganancia de esta banda.",
    /* 8 */ "Ajusta el factor Q de la banda seleccionada. Cuanto mayor es el Q, más estrecho es el ancho de banda.",
    /* 10 */ "Cambia de banda con las flechas izquierda/derecha.",
    /* 11 */ "Presiona: activa el procesamiento dinámico de esta banda.\nSuelta: desactiva el procesamiento dinámico.",
    /* 12 */ "Presiona: activa el umbral automático.\nSuelta: aplica el umbral aprendido.",
    /* 13 */ "Restablece esta banda a los ajustes predeterminados.",
    /* 14 */ "Presiona: omite el procesamiento dinámico de esta banda.\nSuelta: reanuda el procesamiento dinámico.",
    /* 15 */ "Presiona: escucha en solo la entrada de sidechain de esta banda.\nSuelta: desactiva el solo.",
    /* 16 */
    "Presiona: activa el modo de umbral relativo del procesamiento dinámico.\nSuelta: usa el umbral "
    "absoluto.",
    /* 17 */ "Intercambia el modo estéreo del sidechain.",
    /* 18 */ "Ajusta el umbral dinámico de esta banda.",
    /* 19 */ "Ajusta el ancho de rodilla del procesamiento dinámico. El ancho real es valor × 60 dB.",
    /* 20 */ "Ajusta el tiempo de ataque del procesamiento dinámico.",
    /* 21 */ "Ajusta el tiempo de liberación del procesamiento dinámico.",
    /* 22 */ "Ajusta la frecuencia central del filtro pasa banda del sidechain.",
    /* 23 */ "Ajusta el Q del filtro pasa banda del sidechain.",
    /* 24 */ "Presiona: activa la entrada de sidechain externa.\nSuelta: usa el sidechain interno.",
    /* 25 */
    "Presiona: activa la compensación de ganancia estática. La SGC estima la ganancia pero no afecta a la "
    "dinámica.\nSuelta: la desactiva.",
    /* 26 */ "Presiona: omite el plugin.",
    /* 27 */ "Escala todos los parámetros de ganancia.",
    /* 28 */ "Presiona: invierte la fase de la señal de salida.\nSuelta: restaura la fase original.",
    /* 29 */
    "Presiona: activa la compensación automática de ganancia. La AGC es precisa pero afecta a la "
    "dinámica.\nSuelta: la desactiva.",
    /* 30 */ "Presiona: mide la sonoridad de entrada/salida.\nSuelta: actualiza la ganancia de salida.",
    /* 31 */ "Ajusta la ganancia de salida.",
    /* 33 */ "Ajusta el modo del analizador de espectro de entrada. FRZ congela la pantalla.",
    /* 34 */ "Ajusta el modo del analizador de espectro de salida. FRZ congela la pantalla.",
    /* 35 */ "Ajusta el modo del analizador de espectro del sidechain. FRZ congela la pantalla.",
    /* 36 */ "Ajusta la velocidad de caída del analizador de espectro.",
    /* 37 */ "Ajusta la pendiente del analizador de espectro. No afecta al audio.",
    /* 38 */ "Ajusta el tiempo de anticipación del sidechain (añade latencia).",
    /* 39 */ "Ajusta la longitud RMS. Un RMS más largo suaviza el ataque y la liberación.",
    /* 40 */ "Ajusta la suavidad de la liberación.",
    /* 41 */
    "Presiona: activa el modo de alta calidad. El procesamiento dinámico por muestra reduce los "
    "artefactos.\nSuelta: lo desactiva.",
    /* 42 */ "Muestra u oculta la detección de colisiones.",
    /* 43 */ "Ajusta el área de la detección de colisiones.",
    /* 44 */ "Ajusta el brillo de la detección de colisiones.",
    /* 45 */ "Selecciona la estructura del filtro.",
    /* 46 */
    "Presiona: activa el modo de latencia cero. Reduce la latencia pero puede afectar a la "
    "dinámica.\nSuelta: lo desactiva.",
    /* 47 */ "Selecciona la curva objetivo: Side (aprendida), Preset (archivo) o Flat (-4,5 dB/oct).",
    /* 48 */ "Ajusta el peso del aprendizaje de la curva. Los valores altos se centran en las señales fuertes.",
    /* 49 */ "Haz clic para empezar a aprender la curva.",
    /* 50 */ "Haz clic para guardar la curva objetivo actual como preset.",
    /* 51 */ "Ajusta la suavidad de la curva de diferencia.",
    /* 52 */ "Ajusta la pendiente de la curva de diferencia.",
    /* 53 */ "Selecciona el algoritmo de ajuste: LD (rápido), GN (recomendado), GN+ (lento, pendientes mayores).",
    /* 54 */ "Haz clic para empezar el ajuste de la curva.",
    /* 55 */ "Ajusta el número de bandas para el ajuste de la curva. El modelo sugiere el valor óptimo.",
    /* 56 */ "Selecciona la escala en dB de la respuesta del filtro (izquierda) y de los analizadores (derecha).",
    /* 57 */ "Abre el panel de Equalizer Match. Pasos: 1. Selecciona la curva 2. Aprende 3. Ajusta 4. Encaja.",
    /* 58 */ "Estructura de ecualizador estándar. Respuesta de tipo analógico. Buena para modulación.",
    /* 59 */ "Estructura de crossover estándar. Más desfase. Buena para modulación rápida.",
    /* 60 */ "Filtros de pico/estantería en paralelo. La respuesta difiere de la pantalla. Buena para modulación.",
    /* 61 */ "Fase mínima con correcciones. Respuesta de tipo analógico. No apta para modulación.",
    /* 62 */ "Fase mínima con correcciones. Magnitud analógica, menos desfase en agudos. No apta para modulación.",
    /* 63 */ "Magnitud analógica, fase cero. No apta para modulación. Dinámica desactivada.",
    /* 64 */ "Doble clic: abre los ajustes de la interfaz (UI Settings).",
};
} // namespace kwgui::multilingual::es
