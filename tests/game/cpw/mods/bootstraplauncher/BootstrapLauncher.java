package cpw.mods.bootstraplauncher;

/** The main class a Forge or NeoForge manifest of the current form names. */
public final class BootstrapLauncher {
  private BootstrapLauncher() {}

  public static void main(String[] args) throws Exception {
    brisklet.Recorder.record("forge", args);
  }
}
