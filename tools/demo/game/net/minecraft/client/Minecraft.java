package net.minecraft.client;

import brisklet.demo.DemoGame;
import java.io.File;

/**
 * The demo's old single-jar game. Such games are started by this class with the player name
 * alone, so the version is the folder the jar was imported into.
 */
public final class Minecraft {
  public static void main(String[] args) throws Exception {
    File jar = new File(Minecraft.class.getProtectionDomain().getCodeSource().getLocation().toURI());
    String appData = System.getenv("APPDATA");
    DemoGame.main(new String[] {
      "--username", args.length > 0 ? args[0] : "?",
      "--version", jar.getParentFile().getName(),
      "--gameDir", new File(appData == null ? "." : appData, ".minecraft").getPath()
    });
  }
}
